/*
 * Checks that notes from the computer keyboard, from MIDI events passed straight to the window and
 * from a JACK client reach the sound chip. Each test opens the window, shuts its audio stream, and
 * then counts the key-on and key-off writes that the probe recorded. The recorded list only grows,
 * so it has to be cleared before a step whose writes are to be counted alone.
 */
#include <QLabel>
#include <QSpinBox>
#include <RtMidi.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <vector>
#include "audio/audio_stream.hpp"
#include "audio/midi_input_manager.hpp"
#include "controller/halvor_quintet.hpp"
#include "gui/main_window/main_window_fixture.hpp"

namespace
{
/// FM key-on (slots set) and key-off writes to the key register.
struct KeyWrites
{
    int on = 0;
    int off = 0;
};

KeyWrites keyWrites(const opna_test::ModelProbe& probe)
{
    KeyWrites counts;
    for (const auto& write : probe.writes) {
        // A set bit anywhere in the high nibble makes the write a key-on: 0xF0 adds to `on`, 0x00
        // adds to `off`. The low nibble, which picks the channel, is ignored.
        if (write.address != 0x28) continue;
        ((write.value & 0xF0) ? counts.on : counts.off)++;
    }
    return counts;
}
}  // namespace

TEST_F(MainWindowTest, HeldJamKeySoundsOneNoteAndItsReleaseKeysItOff)
{
    MainWindow& w = open();
    // Without ticks the chip is written only by the jam calls, on this thread.
    w.audioStream()->shutdown();
    ASSERT_TRUE(w.core()->isJamMode());
    probe->writes.clear();

    QTest::keyPress(&w, Qt::Key_Z);  // C in the default layout
    // The last argument marks the event as an auto-repeat, which QTest::keyPress does not do, so
    // the event is built by hand. A held key can arrive as such release and press pairs, and
    // neither may retrigger or stop the note.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, "z", true);
    QApplication::sendEvent(&w, &repeat);
    QKeyEvent repeatRelease(QEvent::KeyRelease, Qt::Key_Z, Qt::NoModifier, "z", true);
    QApplication::sendEvent(&w, &repeatRelease);
    KeyWrites counts = keyWrites(*probe);
    EXPECT_EQ(counts.on, 1);
    EXPECT_EQ(counts.off, 0);

    QTest::keyRelease(&w, Qt::Key_Z);
    counts = keyWrites(*probe);
    EXPECT_EQ(counts.on, 1);
    EXPECT_EQ(counts.off, 1);

    // A modifier does not change the key; an unmapped key plays nothing.
    probe->writes.clear();
    QTest::keyPress(&w, Qt::Key_Z, Qt::ShiftModifier);
    EXPECT_EQ(keyWrites(*probe).on, 1);
    QTest::keyRelease(&w, Qt::Key_Z, Qt::ShiftModifier);
    probe->writes.clear();
    QTest::keyPress(&w, Qt::Key_F11);
    QTest::keyRelease(&w, Qt::Key_F11);
    EXPECT_TRUE(probe->writes.empty());
}

TEST_F(MainWindowTest, MidiNotesSetTheOctaveBox)
{
    MainWindow& w = open();
    w.audioStream()->shutdown();
    struct Case
    {
        uchar status, key, velocity;
        int octave;
        int keyOns;
    };
    // The expected octave is key / 12 - 1 held within 0 to 7: key 60 gives 4, key 127 would give 9
    // and becomes 7, key 0 would give -1 and becomes 0. The third case is a note-off, yet it still
    // moves the octave to 5.
    for (const Case& c : std::vector<Case>{{0x90, 60, 100, 4, 1},
                                           {0x90, 60, 0, 4, 0},
                                           {0x80, 72, 64, 5, 0},
                                           {0x90, 127, 90, 7, 1},
                                           {0x90, 0, 90, 0, 1}}) {
        SCOPED_TRACE(int(c.key));
        probe->writes.clear();
        w.midiKeyEvent(c.status, c.key, c.velocity);
        EXPECT_EQ(w.octaveBox()->value(), c.octave);
        EXPECT_EQ(w.core()->getCurrentOctave(), c.octave);
        EXPECT_EQ(w.octaveStatusLabel()->text(), QString("Octave: %1").arg(c.octave));
        EXPECT_EQ(keyWrites(*probe).on, c.keyOns);
        w.midiKeyEvent(0x80, c.key, 0);
    }
}

TEST_F(MainWindowTest, NoteFromAJackMidiClientSoundsAndVelocityZeroKeysItOff)
{
    MainWindow& w = open();
    w.audioStream()->shutdown();
    const std::string client = "hq-jam-sender-" + std::to_string(getpid());
    RtMidiOut sender(RtMidi::UNIX_JACK, client);
    sender.openVirtualPort("out");
    std::string error;
    ASSERT_TRUE(MidiInputManager::getInstance().switchApi("Jack", &error)) << error;
    ASSERT_TRUE(MidiInputManager::getInstance().openInputPortByName(client + ":out", &error)) << error;

    // A new connection carries events from a later server cycle on: send until heard.
    const std::vector<unsigned char> noteOn = {0x90, 84, 100};
    bool heard = false;
    // At most 200 tries of 50 ms, about ten seconds. Key 84 gives octave 6, which is how the loop
    // sees that a note arrived.
    for (int attempt = 0; attempt < 200 && !heard; ++attempt) {
        sender.sendMessage(&noteOn);
        QTest::qWait(50);
        heard = w.octaveBox()->value() == 6;
    }
    ASSERT_TRUE(heard);
    // Several notes may have been sent before the first was noticed, so the exact count is not
    // fixed.
    EXPECT_GE(keyWrites(*probe).on, 1);

    probe->writes.clear();
    const std::vector<unsigned char> silent = {0x90, 84, 0};
    for (int attempt = 0; attempt < 200 && keyWrites(*probe).off == 0; ++attempt) {
        sender.sendMessage(&silent);
        QTest::qWait(50);
    }
    const KeyWrites counts = keyWrites(*probe);
    EXPECT_GE(counts.off, 1);
    EXPECT_EQ(counts.on, 0);
    MidiInputManager::getInstance().switchApi("");
}
