// Jam notes from the computer keyboard and from MIDI input. Keys reach the window when
// the widget with the focus passes them on (the pattern editor passes every key it does
// not use itself), so the mode is not tested here.
#include <QKeyEvent>
#include <QSpinBox>
#include <stdexcept>
#include "controller/halvor_quintet.hpp"
#include "gui/instrument_editor/instrument_form_manager.hpp"
#include "gui/main_window/bank_import.hpp"
#include "gui/main_window/main_window.hpp"
#include "gui/main_window/export_commands.hpp"
#include "settings/configuration.hpp"
#include "settings/keyboard_layout.hpp"

void MainWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->isAutoRepeat()) return;
    try {
        const JamKey key = lookUpJamKey(event->key(), config);
        controller->jamKeyOn(key, !lockedConfig()->getFixJammingVolume());
    } catch (const std::invalid_argument&) {
        // Keys outside the note layout play nothing.
    }
}

void MainWindow::keyReleaseEvent(QKeyEvent* event)
{
    if (event->isAutoRepeat()) return;
    try {
        controller->jamKeyOff(lookUpJamKey(event->key(), config));
    } catch (const std::invalid_argument&) {}
}

void MainWindow::midiKeyEvent(uchar status, uchar key, uchar velocity)
{
    if (exports->isRunning()) return;
    const bool isKeyOff = (status & 0xF0) == 0x80 || velocity == 0;
    const int note = static_cast<int>(key) - 12;
    octaveSpinBox->setValue(note / 12);

    if (bankImport->takeMidiKey(note, isKeyOff)) return;
    const bool volumeSet = !lockedConfig()->getFixJammingVolume();
    const int form = instrumentForms->getActiveFormNumber();
    if (form != -1) {
        const SoundSource source = instrumentForms->getFormSource(form);
        controller->jamKeyOffByMidiWithSoundSource(note, source);
        if (!isKeyOff) controller->jamKeyOnByMidiWithInstrument(note, source, volumeSet, nullptr);
        return;
    }
    controller->jamKeyOffByMidi(note);
    if (!isKeyOff) controller->jamKeyOnByMidi(note, volumeSet);
}
