#pragma once

// A module of our own for the model command tests: the commands run on it through
// a command history, as the controller runs them, and the song's state can be
// taken whole and compared.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "controller/command_history.hpp"
#include "model/module.hpp"
#include "model/song.hpp"

namespace command_test
{
// Tracks of the standard layout, one of each sound source.
constexpr int fmTrack = 0;
constexpr int ssgTrack = 6;
constexpr int rhythmTrack = 9;
constexpr int adpcmTrack = 15;

/// A step's fields as text, "note instrument volume id:value id:value ...".
inline std::string describe(const Step& step)
{
    std::ostringstream text;
    text << step.getNoteNumber() << ' ' << step.getInstrumentNumber() << ' ' << step.getVolume();
    for (int e = 0; e < Step::effectColumnCount; ++e)
        text << ' ' << step.getEffectId(e) << ':' << step.getEffectValue(e);
    return text.str();
}

/// Everything of a song that the commands may change: each track's order list and,
/// for every pattern that is used or holds an event, its used count, size and steps.
inline std::string snapshot(const Song& song)
{
    std::ostringstream text;
    for (const TrackDescriptor& descriptor : song.getTrackDescriptors()) {
        const Track& track = song.getTrack(descriptor.number);
        text << "track " << descriptor.number << " orders";
        for (int order = 0; order < static_cast<int>(track.getOrderSize()); ++order)
            text << ' ' << track.getOrderCell(order).patternNumber;
        text << '\n';
        for (int number = 0; number < Track::patternCount; ++number) {
            const Pattern& pattern = track.getPattern(number);
            if (pattern.getUsedCount() == 0 && !pattern.hasEvent()) continue;
            text << " pattern " << number << " used " << pattern.getUsedCount() << " size " << pattern.getSize()
                 << '\n';
            for (int index = 0; index < static_cast<int>(pattern.getSize()); ++index) {
                const Step& step = pattern.getStep(index);
                if (step.hasEvent()) text << "  " << index << ": " << describe(step) << '\n';
            }
        }
    }
    return text.str();
}

/// Fills the steps 0 to `steps` - 1 of every track's pattern at order 0 with a fixed
/// mixture of notes, key offs, echo notes, instruments, volumes (each within its
/// source's range) and effects, leaving about a quarter of the cells empty. No
/// effect ends a pattern early.
inline void fillSong(Song& song, int steps)
{
    std::uint32_t seed = 12345;
    const auto next = [&seed](int modulo) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<std::uint32_t>(modulo));
    };
    const char* const ids[] = {"0A", "04", "0P", "M3", "0V", "B0"};
    for (const TrackDescriptor& descriptor : song.getTrackDescriptors()) {
        const int volumeLimit = descriptor.source == SoundSource::FM       ? 128
                                : descriptor.source == SoundSource::SSG    ? 16
                                : descriptor.source == SoundSource::RHYTHM ? 32
                                                                           : 256;
        Pattern& pattern = song.getTrack(descriptor.number).getPatternFromOrder(0);
        for (int index = 0; index < steps; ++index) {
            Step& step = pattern.getStep(index);
            const int noteKind = next(8);
            step.setNoteNumber(noteKind < 2 ? -1 : noteKind == 2 ? -2 : noteKind == 3 ? -3 - next(4) : next(96));
            step.setInstrumentNumber(next(4) == 0 ? -1 : next(128));
            step.setVolume(next(4) == 0 ? -1 : next(volumeLimit));
            for (int e = 0; e < Step::effectColumnCount; ++e) {
                if (next(4) != 0) step.setEffectId(e, ids[next(6)]);
                if (next(4) != 0) step.setEffectValue(e, next(256));
            }
        }
    }
}

/// A new module whose song 0 the commands edit through a command history.
class ModuleCommandTest : public ::testing::Test
{
protected:
    std::shared_ptr<Module> module = std::make_shared<Module>();
    CommandHistory history;

    Song& song() { return module->getSong(0); }
    Track& track(int index) { return song().getTrack(index); }
    Pattern& pattern(int track, int order = 0) { return song().getTrack(track).getPatternFromOrder(order); }
    Step& step(int track, int index, int order = 0) { return pattern(track, order).getStep(index); }
    std::string state() { return snapshot(song()); }

    /// A step with a note (40), an instrument (3), a volume (10) and two effects:
    /// "0A" 0x12 in column 0, "04" 0x34 in column 2.
    void fillStep(int track, int index)
    {
        Step& target = step(track, index);
        target.setNoteNumber(40);
        target.setInstrumentNumber(3);
        target.setVolume(10);
        target.setEffectId(0, "0A");
        target.setEffectValue(0, 0x12);
        target.setEffectId(2, "04");
        target.setEffectValue(2, 0x34);
    }

    template <class Command, class... Args>
    void run(Args&&... args)
    {
        history.invoke(std::make_unique<Command>(module, std::forward<Args>(args)...));
    }
};
}  // namespace command_test
