/*
 * Overwrites the instrument numbers in a range of steps and restores them from a compact list. The
 * constructor fills the list, redo writes the new number, and undo walks the same range in the
 * same order to match the list to the steps.
 */
#include "controller/replace_instrument_in_pattern_command.hpp"

#include <cstddef>
#include <stdexcept>
#include "model/song.hpp"

ReplaceInstrumentInPatternCommand::ReplaceInstrumentInPatternCommand(std::weak_ptr<Module> module, int songNumber,
                                                                     int beginTrack, int order, int beginStep,
                                                                     int endTrack, int endStep, int newInstrument)
    : AbstractCommand(CommandId::REPLACE_INSTRUMENT_IN_PATTERN),
      song(std::move(module), songNumber), range{beginTrack, order, beginStep, endTrack, endStep},
      instrument(newInstrument)
{
    // Keeps the empty value -1 out: if redo wrote it, undo would skip those steps and their saved
    // numbers would go unused.
    if (newInstrument < 0 || newInstrument > 127) throw std::out_of_range("Invalid instrument number.");
    this->song.visitSong([this](const Song& target) {
        forEachStepOfTracks(target, range, [this](const Step& step) {
            if (step.getInstrumentNumber() != Step::noValue) savedInstruments.push_back(step.getInstrumentNumber());
        });
    });
}

void ReplaceInstrumentInPatternCommand::redo()
{
    song.visitSong([this](Song& target) {
        forEachStepOfTracks(target, range, [this](Step& step) {
            if (step.getInstrumentNumber() != Step::noValue) step.setInstrumentNumber(instrument);
        });
    });
}

void ReplaceInstrumentInPatternCommand::undo()
{
    song.visitSong([this](Song& target) {
        // Steps holding 5, nothing and 7 give the list 5, 7. Undo passes over the empty step again
        // without advancing, so 7 returns to the third step.
        std::size_t next = 0;
        forEachStepOfTracks(target, range, [&](Step& step) {
            if (step.getInstrumentNumber() != Step::noValue) step.setInstrumentNumber(savedInstruments.at(next++));
        });
    });
}
