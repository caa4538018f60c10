/*
 * Writes a note, and unless masked an instrument and a volume, into one step, and can put the old
 * values back. The constructor checks the arguments, settles the volume to store and reads the
 * step's three old values; redo and undo then only write. Both skip the masked fields, so an undo
 * leaves alone what the redo left alone.
 */
#include "controller/set_key_on_to_step_command.hpp"

#include <algorithm>
#include <stdexcept>
#include "controller/pattern_cells.hpp"
#include "model/step.hpp"

SetKeyOnToStepCommand::SetKeyOnToStepCommand(std::weak_ptr<Module> module, int song, int track, int order, int step,
                                             int newNote, bool newInstrumentMask, int newInstrument, bool newVolumeMask,
                                             int volume, bool reversedVolume)
    : AbstractCommand(CommandId::SET_KEY_ON_TO_STEP), position(std::move(module), song, track, order, step),
      note(newNote), instrument(newInstrument), previousNote(-1), previousInstrument(-1), previousVolume(-1),
      instrumentMask(newInstrumentMask), volumeMask(newVolumeMask), storedVolume(-1)
{
    if (newNote < 0 || newNote > 95) throw std::out_of_range("Invalid note number.");
    if (!newInstrumentMask && (newInstrument < -1 || newInstrument > 127))
        throw std::out_of_range("Invalid instrument number.");
    // A negative volume skips the conversion: storedVolume stays -1, and an unmasked redo writes
    // that -1.
    if (volume >= 0) {
        const int limit = stepVolumeLimit(position.readSoundSource());
        // The reversal comes before the clamp, since the limit applies to stored values: 27
        // reversed is 100, which a limit of 16 cuts to 15.
        storedVolume = std::clamp(reversedVolume ? reverseVolume(volume) : volume, 0, limit - 1);
    }
    position.visitStep([this](const Step& target) {
        previousNote = target.getNoteNumber();
        previousInstrument = target.getInstrumentNumber();
        previousVolume = target.getVolume();
    });
}

void SetKeyOnToStepCommand::redo()
{
    position.visitStep([this](Step& target) {
        target.setNoteNumber(note);
        if (!instrumentMask) target.setInstrumentNumber(instrument);
        if (!volumeMask) target.setVolume(storedVolume);
    });
}

void SetKeyOnToStepCommand::undo()
{
    position.visitStep([this](Step& target) {
        target.setNoteNumber(previousNote);
        if (!instrumentMask) target.setInstrumentNumber(previousInstrument);
        if (!volumeMask) target.setVolume(previousVolume);
    });
}
