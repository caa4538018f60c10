/*
 * Checks note names, note strings with their octave, and key names in the English and German
 * notation systems. The chosen system lives in one shared manager and outlasts a test, so the
 * tests rely on the fixture to start in English. A note number counts semitones from octave 0, and
 * a key from 0 to 20 picks the spelling.
 */
#include <QStringList>
#include <gtest/gtest.h>
#include <stdexcept>
#include "gui/display_names/note_name_tables.hpp"

namespace
{
// Leaves the shared manager in English for whichever test runs next.
class NoteNameTablesTest : public testing::Test
{
protected:
    // Runs after a failed assertion too, so a test that stops while in German can't upset the next
    // one.
    void TearDown() override { names().setNotationSystem(NotationSystem::ENGLISH); }
    static NoteNameTables& names() { return NoteNameTables::getManager(); }
};
}  // namespace

TEST_F(NoteNameTablesTest, KeySixIsThePlainSharpSetInBothSystems)
{
    const QStringList english = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    QStringList german = english;
    // Under key 6 only pitch 11 differs between the systems.
    german[11] = "H";
    for (int pitch = 0; pitch < 12; ++pitch)
        EXPECT_EQ(names().getNoteName(pitch, 6), english[pitch]) << pitch;
    EXPECT_EQ(names().getNoteString(95, 6), "B-7");
    names().setNotationSystem(NotationSystem::GERMAN);
    for (int pitch = 0; pitch < 12; ++pitch)
        EXPECT_EQ(names().getNoteName(pitch, 6), german[pitch]) << pitch;
    EXPECT_EQ(names().getNoteString(95, 6), "H-7");
}

TEST_F(NoteNameTablesTest, NoteStringsPadOneLetterNamesAndSpellByKey)
{
    struct Case
    {
        NotationSystem system;
        int note;
        int key;
        const char* text;
    };
    // The octave is the note number divided by 12, whatever the spelling: 71 is 5 * 12 + 11 and
    // reads Cb5, and 0 reads H#0. An x marks a double sharp and a capital B after the letter a
    // double flat, so 9, a plain A, becomes BB0. German writes B flat as the single letter B,
    // which is why 58 needs the dash in B-4.
    const Case cases[] = {
        {NotationSystem::ENGLISH, 48, 6, "C-4"}, {NotationSystem::ENGLISH, 49, 6, "C#4"},
        {NotationSystem::ENGLISH, 49, 9, "Db4"}, {NotationSystem::ENGLISH, 11, 20, "Ax0"},
        {NotationSystem::ENGLISH, 2, 4, "Cx0"},  {NotationSystem::ENGLISH, 58, 17, "Bb4"},
        {NotationSystem::ENGLISH, 9, 2, "BB0"},  {NotationSystem::GERMAN, 58, 17, "B-4"},
        {NotationSystem::GERMAN, 58, 18, "A#4"}, {NotationSystem::GERMAN, 9, 2, "HB0"},
        {NotationSystem::GERMAN, 0, 20, "H#0"},  {NotationSystem::GERMAN, 6, 20, "Ex0"},
        {NotationSystem::GERMAN, 71, 17, "Cb5"},
    };
    for (const Case& c : cases) {
        names().setNotationSystem(c.system);
        EXPECT_EQ(names().getNoteString(c.note, c.key), c.text) << c.note << " key " << c.key;
    }
}

TEST_F(NoteNameTablesTest, KeyNamesAreTheTonicEntries)
{
    // The index is the key number: seven letters, each plain, sharp and flat. Key 6, used above
    // for the plain sharp set, is E.
    const QStringList english = {"C",  "C#", "Db", "D",  "D#", "Eb", "E",  "Fb", "E#", "F", "F#",
                                 "Gb", "G",  "G#", "Ab", "A",  "A#", "Bb", "B",  "Cb", "B#"};
    for (int key = 0; key <= 20; ++key)
        EXPECT_EQ(names().getKeyName(key), english[key]) << key;
    names().setNotationSystem(NotationSystem::GERMAN);
    // German renames the entries spelled with B: Bb becomes B, B becomes H and B# becomes H#. Fb
    // stays as it is.
    EXPECT_EQ(names().getKeyName(17), "B");
    EXPECT_EQ(names().getKeyName(18), "H");
    EXPECT_EQ(names().getKeyName(20), "H#");
    EXPECT_EQ(names().getKeyName(7), "Fb");
}

TEST_F(NoteNameTablesTest, SwitchingChangesLaterAnswersOnly)
{
    // A string of its own, so a later switch can't change text already handed out.
    const QString before = names().getNoteString(59, 6);
    names().setNotationSystem(NotationSystem::GERMAN);
    EXPECT_EQ(before, "B-4");
    EXPECT_EQ(names().getNoteString(59, 6), "H-4");
    EXPECT_EQ(&NoteNameTables::getManager(), &names());
}

TEST_F(NoteNameTablesTest, UnknownKeysAndSystemsThrow)
{
    // Keys run from 0 to 20, so 21 and -1 are the nearest misses on either side.
    EXPECT_THROW(names().getNoteName(0, 21), std::out_of_range);
    EXPECT_THROW(names().getKeyName(-1), std::out_of_range);
    EXPECT_THROW(names().setNotationSystem(static_cast<NotationSystem>(2)), std::out_of_range);
    EXPECT_EQ(names().getNoteName(0, 6), "C");  // a failed switch keeps the current system
}
