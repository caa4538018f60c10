/*
 * Checks the exact length first, then the status byte without its channel bits.
 */
#include "audio/midi_message.hpp"

bool MidiMessage::isNote() const { return length == 3 && (status() & 0xE0) == 0x80; }

bool MidiMessage::isProgramChange() const { return length == 2 && (status() & 0xF0) == 0xC0; }
