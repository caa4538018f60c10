/*
 * Shifts the notes in a block of tracks and steps. The constructor saves each note of 0 or more in
 * visiting order, and redo and undo walk the same range, pairing notes with saved values by
 * position. The set of such steps must therefore be the same at each call.
 */
#include "controller/transpose_note_in_pattern_command.hpp"

#include <algorithm>
#include <cstddef>
#include "model/song.hpp"

namespace
{
// A long long because std::clamp needs its three arguments to have one type.
constexpr long long lastNote = 95;
}

TransposeNoteInPatternCommand::TransposeNoteInPatternCommand(std::weak_ptr<Module> module, int songNumber,
                                                             int beginTrack, int order, int beginStep, int endTrack,
                                                             int endStep, int newSemitones)
    : AbstractCommand(CommandId::TRANSPOSE_NOTE_IN_PATTERN),
      song(std::move(module), songNumber), range{beginTrack, order, beginStep, endTrack, endStep},
      semitones(newSemitones)
{
    this->song.visitSong([this](const Song& target) {
        forEachStepOfTracks(target, range, [this](const Step& step) {
            if (step.getNoteNumber() >= 0) savedNotes.push_back(step.getNoteNumber());
        });
    });
}

void TransposeNoteInPatternCommand::redo()
{
    song.visitSong([this](Song& target) {
        std::size_t next = 0;
        forEachStepOfTracks(target, range, [&](Step& step) {
            if (step.getNoteNumber() < 0) return;
            // Wide, so that no shift can overflow before the clamp.
            const long long moved = static_cast<long long>(savedNotes.at(next++)) + semitones;
            // Computed from the saved note, not the current one: 90 moved by 12 is 102 and becomes
            // 95, while undo still gives back 90. The result is never negative, so undo finds the
            // same steps.
            step.setNoteNumber(static_cast<int>(std::clamp(moved, 0LL, lastNote)));
        });
    });
}

void TransposeNoteInPatternCommand::undo()
{
    song.visitSong([this](Song& target) {
        std::size_t next = 0;
        forEachStepOfTracks(target, range, [&](Step& step) {
            if (step.getNoteNumber() >= 0) step.setNoteNumber(savedNotes.at(next++));
        });
    });
}
