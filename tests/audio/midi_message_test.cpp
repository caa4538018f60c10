#include "audio/midi_message.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct MessageCase
{
    std::vector<uint8_t> bytes;
    bool isNote;
    bool isProgramChange;
};

TEST(MidiMessageTest, ReadsOnlyWholeNoteAndProgramChangeMessages)
{
    const std::vector<MessageCase> cases = {
        {{0x90, 60, 100}, true, false},  // note on, channel 1
        {{0x8F, 60, 0}, true, false},    // note off, channel 16
        {{0x9F, 127, 127}, true, false},
        {{0xC0, 5}, false, true},
        {{0xCF, 127}, false, true},
        // Short messages whose status byte promises more.
        {{0x90, 60}, false, false},
        {{0x90}, false, false},
        {{0xC3}, false, false},
        // Too long for their kind, and other kinds.
        {{0x90, 60, 100, 0}, false, false},
        {{0xC0, 5, 0}, false, false},
        {{0xA0, 60, 10}, false, false},  // polyphonic pressure
        {{0xB0, 7, 100}, false, false},  // control change
        {{0xD0, 5}, false, false},       // channel pressure
        {{0xF0, 0x7E, 0xF7}, false, false},
        {{}, false, false},
    };
    for (const MessageCase& c : cases) {
        const MidiMessage message(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(message.isNote(), c.isNote) << testing::PrintToString(c.bytes);
        EXPECT_EQ(message.isProgramChange(), c.isProgramChange) << testing::PrintToString(c.bytes);
    }
}

TEST(MidiMessageTest, NeverReadsPastTheEnd)
{
    // A buffer longer than the message: a reader that trusted the status byte would see
    // the bytes behind it.
    const uint8_t buffer[] = {0x90, 60, 100};
    const MidiMessage shortNote(buffer, 1);
    EXPECT_EQ(shortNote.status(), 0x90);
    EXPECT_EQ(shortNote.at(1), 0);
    EXPECT_EQ(shortNote.at(2), 0);

    // RtMidi hands an empty message over as no bytes at all.
    const MidiMessage nothing(nullptr, 3);
    EXPECT_EQ(nothing.size(), 0u);
    EXPECT_EQ(nothing.status(), 0);
    EXPECT_FALSE(nothing.isNote());
}
}  // namespace
