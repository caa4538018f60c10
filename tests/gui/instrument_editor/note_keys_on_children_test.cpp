#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include "audio/audio_stream.hpp"
#include "gui/instrument_editor/adpcm/instrument_editor_adpcm_form.hpp"
#include "gui/instrument_editor/drumkit/instrument_editor_drumkit_form.hpp"
#include "gui/instrument_editor/fm/instrument_editor_fm_form.hpp"
#include "gui/instrument_editor/ssg/instrument_editor_ssg_form.hpp"
#include "gui/dialogs/song_dialog_fixture.hpp"
#include "gui/instrument_editor/instrument_window_opening.hpp"
#include "gui/instrument_editor_drumkit/drumkit_window_clicks.hpp"
#include "gui/main_window/instrument_file_window_fixture.hpp"
#include "instrument/instrument_adpcm.hpp"
#include "instrument/instrument_drumkit.hpp"

namespace
{
/// Notes started on the chip by the writes since the probe was cleared: FM key-ons, SSG
/// channels turned up, ADPCM starts (the start bit without the reset bit).
struct NotesStarted
{
    int fm = 0;
    int ssg = 0;
    int adpcm = 0;
};

NotesStarted notesStarted(const opna_test::ModelProbe& probe)
{
    NotesStarted notes;
    for (const auto& write : probe.writes) {
        if (write.address == 0x28 && (write.value & 0xF0)) ++notes.fm;
        if (write.address >= 0x08 && write.address <= 0x0A && (write.value & 0x0F)) ++notes.ssg;
        if (write.address == 0x100 && (write.value & 0x81) == 0x80) ++notes.adpcm;
    }
    return notes;
}

/// Whether the writes since the probe was cleared key an FM channel off.
bool fmKeyedOff(const opna_test::ModelProbe& probe)
{
    for (const auto& write : probe.writes)
        if (write.address == 0x28 && !(write.value & 0xF0)) return true;
    return false;
}
}  // namespace

/// A module of an FM (0), an SSG (1), an ADPCM (2) and a drum-kit instrument (3), loaded
/// from files; the ADPCM instrument and key C-4 of the kit play sample 1.
class NoteKeysOnChildrenTest : public InstrumentFileWindowTest
{
protected:
    void SetUp() override
    {
        InstrumentFileWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        maker->addInstrument(0, InstrumentType::FM, "fm");
        maker->addInstrument(1, InstrumentType::SSG, "ssg");
        makeSampledInstrument(2, "adpcm", 1, 64, 0x33);
        maker->addInstrument(3, InstrumentType::DRUMKIT, "kit");
        maker->setInstrumentDrumkitSampleEnabled(3, 48, true);
        maker->setInstrumentDrumkitSample(3, 48, 1);
        fileDialogs.answer({instrumentFile(0, "fm.hqi"), instrumentFile(1, "ssg.hqi"), instrumentFile(2, "adpcm.hqi"),
                            instrumentFile(3, "kit.hqi")});
        openShown();
        window->audioStream()->shutdown();  // the chip is written by the jam calls alone
        ui().actionLoad_From_File->trigger();
        ASSERT_EQ(ui().instrumentList->count(), 4);
        window->core()->setCurrentOctave(4);
    }

    template <class Form>
    Form& openWindow(int row)
    {
        return openInstrumentWindow<Form>(ui(), row);
    }

    /// Gives the child the focus, as a click or Tab does.
    static void focus(QWidget& child)
    {
        child.setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), &child);
    }

    /// Presses and releases a key where a person's key goes: to the focused widget.
    /// Returns the notes the press started.
    NotesStarted clickOnFocus(Qt::Key key)
    {
        probe->writes.clear();
        QTest::keyPress(QApplication::focusWidget(), key);
        const NotesStarted notes = notesStarted(*probe);
        QTest::keyRelease(QApplication::focusWidget(), key);
        return notes;
    }

    /// Types a number into the spin box and confirms it with Return; the focus stays there.
    static void typeNumber(QSpinBox& box, int number)
    {
        focus(box);
        box.selectAll();
        QTest::keyClicks(&box, QString::number(number));
        QTest::keyClick(&box, Qt::Key_Return);
    }

    int adpcmSample() const
    {
        return dynamic_cast<const InstrumentADPCM&>(*window->core()->getInstrument(2)).getSampleNumber();
    }
    int kitSample(int key) const
    {
        return dynamic_cast<const InstrumentDrumkit&>(*window->core()->getInstrument(3)).getSampleNumber(key);
    }
};

// After a new sample number for the ADPCM instrument and for a kit key, the focus stays
// in the "#" box and Z (C-4) plays the instrument; so it does on the other children of
// every kind of window.
TEST_F(NoteKeysOnChildrenTest, NoteKeysPlayWhicheverChildHasTheFocus)
{
    auto& adpcm = openWindow<InstrumentEditorADPCMForm>(2);
    auto& adpcmNumber = childOf<QSpinBox>(adpcm, "sampleNumSpinBox");
    typeNumber(adpcmNumber, 5);
    ASSERT_EQ(adpcmSample(), 5);
    typeNumber(adpcmNumber, 1);
    ASSERT_EQ(adpcmSample(), 1);
    ASSERT_EQ(QApplication::focusWidget(), &adpcmNumber);
    EXPECT_EQ(clickOnFocus(Qt::Key_Z).adpcm, 1) << "the ADPCM window's sample number box";
    EXPECT_EQ(adpcmNumber.value(), 1);
    dialog_test::grabAndCheck(adpcm, "adpcm_window_note_key_in_number_box", adpcmNumber, adpcmNumber.rect());
    focus(childOf<QComboBox>(adpcm, "rootKeyComboBox"));
    EXPECT_EQ(clickOnFocus(Qt::Key_Z).adpcm, 1) << "the ADPCM window's root key box";
    EXPECT_EQ(childOf<QComboBox>(adpcm, "rootKeyComboBox").currentIndex(), 0) << "no keyboard search";
    adpcm.hide();

    auto& kit = openWindow<InstrumentEditorDrumkitForm>(3);
    auto& kitNumber = childOf<QSpinBox>(kit, "sampleNumSpinBox");
    typeNumber(kitNumber, 2);
    ASSERT_EQ(kitSample(48), 2);
    typeNumber(kitNumber, 1);
    ASSERT_EQ(kitSample(48), 1);
    ASSERT_EQ(QApplication::focusWidget(), &kitNumber);
    EXPECT_EQ(clickOnFocus(Qt::Key_Z).adpcm, 1) << "the kit window's sample number box";
    EXPECT_EQ(kitNumber.value(), 1);
    dialog_test::grabAndCheck(kit, "drumkit_window_note_key_in_number_box", kitNumber, kitNumber.rect());
    for (const char* name : {"keyTreeWidget", "pitchSpinBox"}) {
        focus(childOf<QWidget>(kit, name));
        EXPECT_EQ(clickOnFocus(Qt::Key_Z).adpcm, 1) << name;
    }
    auto& keys = childOf<QTreeWidget>(kit, "keyTreeWidget");
    EXPECT_EQ(keys.currentItem(), keys.topLevelItem(48)) << "the note key moved nothing in the list";
    kit.hide();

    auto& fm = openWindow<InstrumentEditorFMForm>(0);
    focus(childOf<QSpinBox>(fm, "envNumSpinBox"));
    EXPECT_EQ(clickOnFocus(Qt::Key_Z).fm, 1) << "the FM window's envelope number box";
    fm.hide();

    auto& ssg = openWindow<InstrumentEditorSSGForm>(1);
    focus(*childOf<QTabWidget>(ssg, "tabWidget").tabBar());
    EXPECT_EQ(clickOnFocus(Qt::Key_Z).ssg, 1) << "the SSG window's tabs";
    EXPECT_EQ(dialogs.unexpected(), 0);
}

// A spin box keeps the keys it uses, though they are note keys too (the digits of the
// upper row), and a text field keeps every key while it takes typed text.
TEST_F(NoteKeysOnChildrenTest, SpinBoxesAndTextFieldsKeepTheKeysTheyUse)
{
    auto& adpcm = openWindow<InstrumentEditorADPCMForm>(2);
    auto& number = childOf<QSpinBox>(adpcm, "sampleNumSpinBox");
    focus(number);
    number.selectAll();
    probe->writes.clear();
    QTest::keyClicks(&number, "23");  // C#5 and D#5 in the layout
    QTest::keyClick(&number, Qt::Key_Return);
    EXPECT_EQ(notesStarted(*probe).adpcm, 0);
    EXPECT_EQ(adpcmSample(), 23);
    EXPECT_EQ(number.text(), "#23");
    for (const auto& [key, expected] : {std::pair{Qt::Key_Up, 24}, {Qt::Key_Down, 23}, {Qt::Key_PageUp, 33}}) {
        EXPECT_EQ(clickOnFocus(key).adpcm, 0);
        EXPECT_EQ(number.value(), expected);
    }

    // The envelope's sequence text, once the envelope is switched on.
    adpcm.findChild<QTabWidget*>("tabWidget")->setCurrentIndex(1);
    drumkit_clicks::clickGroupCheckBox(childOf<QGroupBox>(adpcm, "envEditGroupBox"));
    auto& text = childOf<QLineEdit>(*adpcm.findChild<QWidget*>("envEditor"), "lineEdit");
    ASSERT_TRUE(text.isEnabled());
    focus(text);
    text.clear();
    probe->writes.clear();
    QTest::keyClicks(&text, "zsx 2");
    EXPECT_EQ(notesStarted(*probe).adpcm, 0);
    EXPECT_EQ(text.text(), "zsx 2");
    dialog_test::grabAndCheck(adpcm, "adpcm_window_typed_sequence_text", text, text.rect());
    text.clear();
    EXPECT_EQ(dialogs.unexpected(), 0);
}

// A note played on one child keeps sounding only while its key is held: the release
// stops it though the focus moved meanwhile into a box that uses the key.
TEST_F(NoteKeysOnChildrenTest, TheReleaseOfANoteGoesWhereItsPressWent)
{
    auto& fm = openWindow<InstrumentEditorFMForm>(0);
    auto& number = childOf<QSpinBox>(fm, "envNumSpinBox");
    const QString shown = number.text();
    focus(*childOf<QTabWidget>(fm, "tabWidget").tabBar());
    probe->writes.clear();
    QTest::keyPress(QApplication::focusWidget(), Qt::Key_2);  // C#5
    EXPECT_EQ(notesStarted(*probe).fm, 1);
    focus(number);
    probe->writes.clear();
    QTest::keyRelease(&number, Qt::Key_2);
    EXPECT_TRUE(fmKeyedOff(*probe));
    EXPECT_EQ(number.text(), shown);
}
