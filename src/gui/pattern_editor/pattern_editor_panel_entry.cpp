// Keys typed into the cells, the step edit keys and MIDI note entry of the pattern
// editor panel. Every entry asks the controller to change the step, then mirrors the
// edit on the window's undo stack, then moves the cursor.

#include <QKeyEvent>
#include <QMetaMethod>
#include <QShortcut>
#include <algorithm>
#include <stdexcept>
#include "audio/midi_input_manager.hpp"
#include "audio/midi_message.hpp"
#include "controller/halvor_quintet.hpp"
#include "gui/display_names/effect_description.hpp"
#include "gui/pattern_editor/pattern_editor_panel_edit.hpp"
#include "gui/widgets/to_key_sequence.hpp"
#include "model/step_effect.hpp"
#include "playback/jam_manager.hpp"
#include "playback/note_pitch.hpp"
#include "settings/configuration.hpp"
#include "settings/keyboard_layout.hpp"

using namespace gui_command_impl;

/// The configured entry keys (key off, echo buffer) and the fixed step keys.
void PatternEditorPanel::createEntryShortcuts()
{
    // Each shortcut runs its action through one guard, tested when the key fires and not when the
    // shortcut is made, so an action may use core_ without testing it first.
    const auto add = [this](const QKeySequence& key, auto action) {
        auto* shortcut = new QShortcut(key, this);
        // With WidgetShortcut the key fires only while the panel itself has the focus, so the same
        // keys stay free for other widgets of the window.
        shortcut->setContext(Qt::WidgetShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, action] {
            if (!inputFrozen && core_ && songReady) action();
        });
        return shortcut;
    };
    // Both configurable shortcuts start with an empty sequence and can't fire until
    // updateEntryShortcuts gives them their keys.
    keyOffShortcut = add({}, [this] { setStepKeyOff(); });
    echoBufferShortcut = add({}, [this] { setStepEchoBuffer(); });
    // insertStep and deletePreviousStep don't test for jam mode themselves, so the shortcut
    // actions do. The cursor goes down one row only if the insertion was really made.
    add(Qt::ALT | Qt::Key_Down, [this] {
        if (core_->isJamMode() || isPlayingInFollowMode()) return;
        if (insertStep()) moveCursorSteps(1);
    });
    add(Qt::ALT | Qt::Key_Up, [this] {
        if (core_->isJamMode() || isPlayingInFollowMode()) return;
        deletePreviousStep();
    });
}

// Needs createEntryShortcuts to have run, since it sets keys on the two shortcut objects made
// there. Call it again after the configured keys change, as nothing here watches the
// configuration.
void PatternEditorPanel::updateEntryShortcuts()
{
    const KeyboardShortcuts keys = config->getKeyboardShortcuts();
    const auto text = [&keys](ShortcutAction action) {
        const auto found = keys.find(action);
        // An action without an entry in the map gives an empty text here; find is used so that the
        // lookup neither throws nor adds an entry.
        return found == keys.end() ? std::string() : found->second;
    };
    keyOffShortcut->setKey(toKeySequence(text(ShortcutAction::KEY_OFF)));
    echoBufferShortcut->setKey(toKeySequence(text(ShortcutAction::ECHO_BUFFER)));
}

// ---- Running edits ----

int PatternEditorPanel::trackNumber(int visIdx) const { return shownTracks.at(static_cast<size_t>(visIdx)); }

// Takes a position among the shown tracks, not a track number: with tracks 0, 2 and 5 shown, index
// 1 means track 2. A number that the song layout doesn't hold counts as FM, so callers get a
// usable source in any case.
SoundSource PatternEditorPanel::trackSource(int visIdx) const
{
    const int number = trackNumber(visIdx);
    for (const TrackDescriptor& track : songLayout.tracks)
        if (track.number == number) return track.source;
    return SoundSource::FM;
}

// In follow mode playback leads the cursor, so an entry must not move it as well. An editableStep
// of 0 keeps the cursor on the row just edited.
void PatternEditorPanel::advanceAfterEntry()
{
    if (!isPlayingInFollowMode() && editableStep != 0) moveCursorSteps(editableStep);
}

// Flips entryCount between 0 and 1 and returns true on the second character. Typing 3 then F gives
// 1 and false, then 0 and true, which is when the caller moves on. Cursor moves reset the count to
// 0, so a half typed value is not continued in another cell.
bool PatternEditorPanel::countEntryCharacter()
{
    entryCount = (entryCount + 1) % 2;
    return entryCount == 0;
}

// ---- Keys ----

bool PatternEditorPanel::enterStepEditKey(QKeyEvent* event)
{
    // The return value tells keyPressed whether the key was used up. Insert and Backspace count as
    // used even if the edit changed nothing, but in jam mode they are passed on.
    switch (event->key()) {
    case Qt::Key_Insert:
        if (core_->isJamMode()) return false;
        insertStep();
        return true;
    case Qt::Key_Backspace:
        if (core_->isJamMode()) return false;
        deletePreviousStep();
        return true;
    // This key has no jam mode test: the menu still opens then, with its cell entries disabled and
    // its track entries usable.
    case Qt::Key_Menu:
        showPatternContextMenu(cursorCell, cursorCellOrigin() + QPoint(24, -16));
        return true;
    default:
        return false;
    }
}

// Column 0 is the note, 1 the instrument and 2 the volume; from 3 on, odd columns hold an effect
// ID and even ones its value. Column 5 is thus the ID of the second effect and column 6 its value.
bool PatternEditorPanel::enterKeyIntoCell(QKeyEvent* event)
{
    const int column = cursorCell.column;
    if (column == 0) return enterToneData(event);
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // Qt flags keys of the numeric pad with KeypadModifier, so a plain test for no modifiers would
    // refuse digits typed there.
    if (modifiers != Qt::NoModifier && !(modifiers & Qt::KeypadModifier)) return false;
    const int key = event->key();
    if (column == 1) return enterInstrumentData(key);
    if (column == 2) return enterVolumeData(key);
    if (column % 2 == 1) return enterEffectID(key);
    return enterEffectValueData(key);
}

namespace
{
/// The hex digit of a Qt key, -1 for any other key.
int hexDigitOfKey(int key)
{
    // The digit and letter codes of Qt are each contiguous, so a subtraction is enough: Key_7
    // gives 7 and Key_C gives 2 + 10 = 12. Letters after F are no hex digits and give -1.
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return key - Qt::Key_0;
    if (key >= Qt::Key_A && key <= Qt::Key_F) return key - Qt::Key_A + 10;
    return -1;
}
}  // namespace

bool PatternEditorPanel::enterToneData(QKeyEvent* event)
{
    // All modifiers but the keypad flag are masked in, so a note key pressed with Ctrl, Alt or
    // Shift enters nothing and stays free for shortcuts.
    if (event->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier)) return false;
    JamKey jamKey;
    try {
        // The lookup reports a key outside the note layout by throwing, which is an ordinary case
        // here: most other keys typed in the note column end that way.
        jamKey = lookUpJamKey(event->key(), config);
    } catch (const std::invalid_argument&) {
        return false;  // not a note key of the layout
    }
    setStepKeyOn(jamKeyToNote(core_->getCurrentOctave(), jamKey));
    return false;  // the window sounds it as well
}

// Shared by the note keys and MIDI input. The column of the cursor is not looked at, so a MIDI
// note lands in the step even while the cursor stands on an effect column.
void PatternEditorPanel::setStepKeyOn(const NotePitch& note)
{
    // The position is copied because advanceAfterEntry moves cursorCell; the edit stays tied to
    // the cell where the key was pressed. The other entry methods do the same.
    const PatternCell c = cursorCell;
    const bool done = runEdit<SetKeyOnToStepQtCommand>([&] {
        core_->setStepNote(songNumber, trackNumber(c.track), c.order, c.step, note, config->getInstrumentMask(),
                           config->getVolumeMask());
    });
    if (done) advanceAfterEntry();
}

bool PatternEditorPanel::enterInstrumentData(int key)
{
    const int digit = hexDigitOfKey(key);
    // A false return leaves the key to the other receivers. A hex digit counts as used even if the
    // edit then fails.
    if (digit < 0) return false;
    setStepInstrument(digit);
    return true;
}

bool PatternEditorPanel::enterVolumeData(int key)
{
    const int digit = hexDigitOfKey(key);
    if (digit < 0) return false;
    setStepVolume(digit);
    return true;
}

bool PatternEditorPanel::enterEffectValueData(int key)
{
    const int digit = hexDigitOfKey(key);
    if (digit < 0) return false;
    setStepEffectValue(digit);
    return true;
}

// IDs take all ten digits and all letters, not just hex digits. The character is built from the
// key code, so it is upper case whether or not Caps Lock is on: Key_B gives 'A' + 1 = 'B'.
bool PatternEditorPanel::enterEffectID(int key)
{
    QString character;
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        character = QChar('0' + (key - Qt::Key_0));
    else if (key >= Qt::Key_A && key <= Qt::Key_Z)
        character = QChar('A' + (key - Qt::Key_A));
    else
        return false;
    setStepEffectID(character);
    return true;
}

// ---- Values typed into a cell ----

void PatternEditorPanel::setStepInstrument(int digit)
{
    const PatternCell c = cursorCell;
    // Must be read before countEntryCharacter flips the count. It tells the controller whether the
    // digit is the first or the second of the value.
    const bool second = entryCount == 1;
    const bool done = runEntryEdit<SetInstrumentToStepQtCommand>(
        [&] { core_->setInstrumentInStep(songNumber, trackNumber(c.track), c.order, c.step, digit, second); }, c);
    if (!done) return;
    // The value is read back from the controller, since one digit alone doesn't tell what the cell
    // now holds.
    emit instrumentEntered(core_->getStepInstrument(songNumber, trackNumber(c.track), c.order, c.step));
    // The order of the test matters: in follow mode the character is not counted at all, so
    // entryCount stays as it was.
    if (!isPlayingInFollowMode() && countEntryCharacter()) advanceAfterEntry();
}

void PatternEditorPanel::setStepVolume(int digit)
{
    const PatternCell c = cursorCell;
    const bool second = entryCount == 1;
    // The controller hands back the resulting volume through this variable. The -1 is not emitted
    // unless the controller returns it, since a failed edit leaves before the signal.
    int volume = -1;
    const bool done = runEntryEdit<SetVolumeToStepQtCommand>(
        [&] { volume = core_->setStepVolume(songNumber, trackNumber(c.track), c.order, c.step, digit, second); }, c);
    if (!done) return;
    if (!isPlayingInFollowMode() && countEntryCharacter()) advanceAfterEntry();
    emit volumeEntered(volume);
}

void PatternEditorPanel::setStepEffectValue(int digit)
{
    const PatternCell c = cursorCell;
    // Value columns 4, 6, 8 and 10 map to effects 0, 1, 2 and 3.
    const int n = (c.column - 4) / 2;
    const int track = trackNumber(c.track);
    const SoundSource source = trackSource(c.track);
    // The same ID text can mean different effects on different sound sources, so the kind is
    // resolved from both.
    const EffectKind kind =
        StepEffect::toEffectKind(source, core_->getStepEffectID(songNumber, track, c.order, c.step, n));
    const bool reversed = config->getReverseFMVolumeOrder();
    // The controller gets 0 for a digit taken as typed, 1 for an FM volume delay and 2 for
    // brightness, the last two only when the reversed FM volume order is configured.
    int reverseMode = 0;
    if (kind == EffectKind::VOLUME_DELAY && source == SoundSource::FM && reversed)
        reverseMode = 1;
    else if (kind == EffectKind::BRIGHTNESS && reversed)
        reverseMode = 2;
    const bool second = entryCount == 1;
    const bool done = runEntryEdit<SetEffectValueToStepQtCommand>(
        [&] { core_->setEffectValueInStep(songNumber, track, c.order, c.step, n, digit, reverseMode, second); }, c);
    // The first digit leaves the cursor in place. Only after the second does it go on, either one
    // column right, as from value column 4 to ID column 5, or down by editableStep.
    if (!done || isPlayingInFollowMode() || !countEntryCharacter()) return;
    if (config->getMoveCursorToRight())
        moveCursorColumns(1);
    else
        advanceAfterEntry();
}

void PatternEditorPanel::setStepEffectID(const QString& character)
{
    const PatternCell c = cursorCell;
    // ID columns 3, 5, 7 and 9 map to effects 0 to 3. The subtracted number differs from the one
    // for value columns, so the two formulas can't be swapped.
    const int n = (c.column - 3) / 2;
    const int track = trackNumber(c.track);
    const bool second = entryCount == 1;
    const bool done = runEntryEdit<SetEffectIDToStepQtCommand>(
        [&] {
            core_->setEffectIDInStep(songNumber, track, c.order, c.step, n, character.toStdString(),
                                     config->getFill00ToEffectValue(), second);
        },
        c);
    if (!done) return;
    if (!isPlayingInFollowMode() && countEntryCharacter()) {
        // After the second character of an ID, one column to the right is the value of the same
        // effect, so typing can simply go on.
        if (config->getMoveCursorToRight())
            moveCursorColumns(1);
        else
            advanceAfterEntry();
    }
    // By now the cursor may have moved, so the ID is read at the saved position c; reading at
    // cursorCell could describe a neighbouring effect.
    const std::string id = core_->getStepEffectID(songNumber, track, c.order, c.step, n);
    emit effectEntered(
        EffectDescription::getEffectFormatAndDescription(StepEffect::toEffectKind(trackSource(c.track), id)));
}

// ---- Step keys ----

void PatternEditorPanel::setStepKeyOff()
{
    // The configured key may also be a character that other columns accept, so key off acts in the
    // note column only. The same holds for the echo buffer entry.
    if (core_->isJamMode() || cursorCell.column != 0) return;
    const PatternCell c = cursorCell;
    if (runEdit<SetKeyOffToStepQtCommand>(
            [&] { core_->setKeyOffToStep(songNumber, trackNumber(c.track), c.order, c.step); }))
        advanceAfterEntry();
}

void PatternEditorPanel::setStepEchoBuffer()
{
    if (core_->isJamMode() || cursorCell.column != 0) return;
    const PatternCell c = cursorCell;
    // The current octave picks the buffer, held to at most 3: octave 2 gives buffer 2, octave 6
    // gives buffer 3.
    const int buffer = std::min(core_->getCurrentOctave(), 3);
    if (runEdit<SetEchoBufferAccessQtCommand>(
            [&] { core_->setEchoBufferAccess(songNumber, trackNumber(c.track), c.order, c.step, buffer); }))
        advanceAfterEntry();
}

// Leaves the cursor where it is. Callers that want to move on, such as the Alt+Down shortcut, use
// the returned success.
bool PatternEditorPanel::insertStep()
{
    const PatternCell c = cursorCell;
    return runEdit<InsertStepQtCommand>([&] { core_->insertStep(songNumber, trackNumber(c.track), c.order, c.step); });
}

bool PatternEditorPanel::deletePreviousStep()
{
    const PatternCell c = cursorCell;
    // The first step has nothing before it in its pattern, and the deletion doesn't reach into the
    // previous order.
    if (c.step == 0) return false;
    const bool done = runEdit<DeletePreviousStepQtCommand>(
        [&] { core_->deletePreviousStep(songNumber, trackNumber(c.track), c.order, c.step); });
    // The cursor goes to the row of the deleted step: with the cursor on step 5, step 4 is deleted
    // and the cursor ends on 4. In follow mode playback places it instead.
    if (done && !isPlayingInFollowMode()) moveCursorSteps(-1);
    return done;
}

void PatternEditorPanel::onDeletePressed()
{
    if (!core_ || !songReady || core_->isJamMode()) return;
    // A selection takes precedence over the cell under the cursor, and erasing it doesn't move the
    // cursor from here.
    if (selection.exists()) {
        eraseSelectedCells();
        return;
    }
    const PatternCell c = cursorCell;
    const int track = trackNumber(c.track);
    bool done = false;
    // Each column erases its own part of the step, except the note column, which calls for the
    // whole step to be erased. For effects the index is derived as on entry: columns 7 and 8 both
    // give effect 2.
    if (c.column == 0) {
        done = runEdit<EraseStepQtCommand>([&] { core_->eraseStep(songNumber, track, c.order, c.step); });
    } else if (c.column == 1) {
        done = runEdit<EraseInstrumentInStepQtCommand>(
            [&] { core_->eraseInstrumentInStep(songNumber, track, c.order, c.step); });
    } else if (c.column == 2) {
        done =
            runEdit<EraseVolumeInStepQtCommand>([&] { core_->eraseVolumeInStep(songNumber, track, c.order, c.step); });
    } else if (c.column % 2 == 1) {
        done = runEdit<EraseEffectInStepQtCommand>(
            [&] { core_->eraseEffectInStep(songNumber, track, c.order, c.step, (c.column - 3) / 2); });
    } else {
        done = runEdit<EraseEffectValueInStepQtCommand>(
            [&] { core_->eraseEffectValueInStep(songNumber, track, c.order, c.step, (c.column - 4) / 2); });
    }
    if (done) advanceAfterEntry();
}

// ---- MIDI ----

void PatternEditorPanel::installMidiHandler()
{
    // The text must match the signature known to the meta object exactly, spaces included, or the
    // index is -1. It is looked up before the handler is installed because the callback uses it
    // from the first message on.
    midiKeyEventMethod = metaObject()->indexOfMethod("midiKeyEvent(uchar,uchar,uchar)");
    MidiInputManager::getInstance().installInputHandler(&PatternEditorPanel::midiInputCallback, this);
}

void PatternEditorPanel::removeMidiHandler()
{
    // Callback and user pointer must be the same pair as on installation. This has to happen while
    // the panel still exists, since the callback casts that pointer back to a panel.
    MidiInputManager::getInstance().uninstallInputHandler(&PatternEditorPanel::midiInputCallback, this);
}

// Passes notes on to midiKeyEvent through the event loop, so the pattern is edited in the panel's
// own thread whichever thread delivers the message. The three bytes are copied into the queued
// call and don't depend on the message buffer afterwards.
void PatternEditorPanel::midiInputCallback(double, const uint8_t* message, size_t length, void* userData)
{
    const MidiMessage midi(message, length);
    if (!midi.isNote()) return;
    auto* panel = static_cast<PatternEditorPanel*>(userData);
    panel->metaObject()
        ->method(panel->midiKeyEventMethod)
        .invoke(panel, Qt::QueuedConnection, Q_ARG(uchar, midi.at(0)), Q_ARG(uchar, midi.at(1)),
                Q_ARG(uchar, midi.at(2)));
}

void PatternEditorPanel::midiKeyEvent(uchar status, uchar key, uchar velocity)
{
    // Tested here and not in the callback, because the song or the mode can change while the call
    // waits in the queue.
    if (!core_ || !songReady || core_->isJamMode()) return;
    // The low half of the status byte is the channel, so it is masked off: 0x93 becomes 0x90, a
    // note on. By MIDI convention a note on with velocity 0 is a release, and releases enter
    // nothing.
    if ((status & 0xF0) == 0x80 || velocity == 0) return;
    // The numbering used for notes here lies one octave below that of MIDI: key 60 becomes 48.
    setStepKeyOn(noteNumberToNote(static_cast<int>(key) - 12));
}
