#pragma once

#include <memory>
#include <utility>
#include "controller/command_target.hpp"
#include "model/module.hpp"

/// The song an order command edits: a weak reference to the module and the song
/// number, locked for one constructor, redo or undo call at a time.
class SongReference
{
public:
    SongReference(std::weak_ptr<Module> newModule, int songNumber) : module(std::move(newModule)), song(songNumber) {}

    /// Hands `visit` the song, with the module locked for the call. A song that does
    /// not exist raises std::out_of_range.
    template <class Visit>
    decltype(auto) visitSong(Visit&& visit) const
    {
        const std::shared_ptr<Module> locked = lockCommandTarget(module);
        return std::forward<Visit>(visit)(locked->getSong(song));
    }

    int getSongNumber() const { return song; }

private:
    std::weak_ptr<Module> module;
    int song;
};
