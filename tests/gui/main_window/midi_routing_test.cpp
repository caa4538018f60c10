#include <QApplication>
#include <QSpinBox>
#include <gtest/gtest.h>
#include "audio/audio_stream.hpp"
#include "gui/instrument_editor/ssg/instrument_editor_ssg_form.hpp"
#include "gui/main_window/instrument_file_window_fixture.hpp"

namespace
{
int writesTo(const opna_test::ModelProbe& probe, std::uint32_t first, std::uint32_t last)
{
    return static_cast<int>(std::count_if(probe.writes.begin(), probe.writes.end(), [&](const auto& write) {
        return write.address >= first && write.address <= last;
    }));
}

int fmKeyOns(const opna_test::ModelProbe& probe)
{
    return static_cast<int>(std::count_if(probe.writes.begin(), probe.writes.end(), [](const auto& write) {
        return write.address == 0x28 && (write.value & 0xF0) != 0;
    }));
}
}  // namespace

/// A module with an FM instrument 0 and an SSG instrument 1, loaded from files, and a
/// bank with one FM voice; the stream is shut so that only the window's calls write.
class MidiRoutingTest : public InstrumentFileWindowTest
{
protected:
    void SetUp() override
    {
        InstrumentFileWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        maker->addInstrument(0, InstrumentType::FM, "fm");
        maker->addInstrument(1, InstrumentType::SSG, "ssg");
        fileDialogs.answer({instrumentFile(0, "fm.hqi"), instrumentFile(1, "ssg.hqi")});
        bank = bankFile({0}, "voices.hqb");
        openShown();
        window->audioStream()->shutdown();
        ui().actionLoad_From_File->trigger();
        ASSERT_EQ(ui().instrumentList->count(), 2);
    }

    QString bank;
};

TEST_F(MidiRoutingTest, MidiNotesPlayTheActiveEditorWindowsSourceElseTheCursorTrack)
{
    MainWindow& w = *window;
    ui().instrumentList->setCurrentRow(1);
    ui().actionEdit->trigger();
    InstrumentEditorSSGForm* ssg = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<InstrumentEditorSSGForm*>(top)) ssg = form;
    ASSERT_NE(ssg, nullptr);
    ssg->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(ssg));

    probe->writes.clear();
    w.midiKeyEvent(0x90, 60, 100);
    EXPECT_GT(writesTo(*probe, 0x00, 0x0D), 0);  // an SSG channel sounds
    EXPECT_EQ(fmKeyOns(*probe), 0);              // though the cursor stands on FM1
    EXPECT_EQ(w.octaveBox()->value(), 4);
    w.midiKeyEvent(0x80, 60, 0);

    // With the main window active again the note goes to the cursor's FM track.
    ssg->hide();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    probe->writes.clear();
    w.midiKeyEvent(0x90, 62, 100);
    EXPECT_EQ(fmKeyOns(*probe), 1);
    w.midiKeyEvent(0x90, 62, 0);
}

TEST_F(MidiRoutingTest, MidiNotesPlayTheBankEntryUnderTheCursorWhileTheImportDialogIsOpen)
{
    MainWindow& w = *window;
    int keyOnsWithEntry = -1, keyOnsWithoutEntry = -1;
    answerBankDialog({}, QDialog::Rejected, [&](QDialog& dialog, QListWidget& list) {
        dialog.show();
        // No current entry: the note plays nothing, not even the module's instrument.
        list.setCurrentRow(-1);
        probe->writes.clear();
        w.midiKeyEvent(0x90, 60, 100);
        keyOnsWithoutEntry = fmKeyOns(*probe);
        w.midiKeyEvent(0x80, 60, 0);

        list.setCurrentRow(0);
        probe->writes.clear();
        w.midiKeyEvent(0x90, 60, 100);
        keyOnsWithEntry = fmKeyOns(*probe);
        w.midiKeyEvent(0x80, 60, 0);
        dialog.hide();
    });
    fileDialogs.answer({bank});
    ui().actionImport_From_Bank_File->trigger();
    EXPECT_EQ(keyOnsWithoutEntry, 0);
    EXPECT_EQ(keyOnsWithEntry, 1);
    EXPECT_EQ(ui().instrumentList->count(), 2);  // cancelled: nothing came in
    EXPECT_EQ(dialogs.unexpected(), 0);
}
