/*
 * Writes an echo buffer as a negative note number and, on undo, puts back the note read at
 * construction.
 */
#include "controller/set_echo_buffer_access_command.hpp"

#include <stdexcept>
#include "model/step.hpp"

SetEchoBufferAccessCommand::SetEchoBufferAccessCommand(std::weak_ptr<Module> module, int song, int track, int order,
                                                       int step, int newBufferNumber)
    : AbstractCommand(CommandId::SET_ECHO_BUFFER_ACCESS), position(std::move(module), song, track, order, step),
      bufferNumber(newBufferNumber),
      previousNote(position.visitStep([](const Step& target) { return target.getNoteNumber(); }))
{
    // The step has been read by now but not changed, so a refusal leaves the song as it was.
    if (newBufferNumber < 0 || newBufferNumber > 3) throw std::out_of_range("Invalid echo buffer number.");
}

void SetEchoBufferAccessCommand::redo()
{
    // Buffer 0 becomes note -3, buffer 3 note -6.
    position.visitStep([this](Step& target) { target.setNoteNumber(-3 - bufferNumber); });
}

void SetEchoBufferAccessCommand::undo()
{
    position.visitStep([this](Step& target) { target.setNoteNumber(previousNote); });
}
