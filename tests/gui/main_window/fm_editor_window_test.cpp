#include <QApplication>
#include <QGroupBox>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <gtest/gtest.h>
#include "audio/audio_stream.hpp"
#include "controller/halvor_quintet.hpp"
#include "gui/widgets/drop_detect_list_widget.hpp"
#include "gui/instrument_editor/fm/fm_operator_table.hpp"
#include "gui/instrument_editor/fm/instrument_editor_fm_form.hpp"
#include "gui/widgets/labeled_slider.hpp"
#include "gui/main_window/main_window_fixture.hpp"

namespace
{
/// The register offset of the FM channel a key-on write names (0 to 2, then 0x100 to 0x102).
std::uint32_t channelOffset(int keyOnValue)
{
    const int code = keyOnValue & 7;
    return code < 3 ? static_cast<std::uint32_t>(code) : 0x100u + static_cast<std::uint32_t>(code - 4);
}

/// The values written to one register since the writes were last cleared; clears them.
std::vector<int> take(opna_test::ModelProbe& probe, std::uint32_t address)
{
    std::vector<int> values;
    for (const auto& write : probe.writes)
        if (write.address == address) values.push_back(write.value);
    probe.writes.clear();
    return values;
}

/// Moves a labelled slider with the arrow keys.
void moveSlider(LabeledSlider& labeled, int target)
{
    auto* inner = labeled.findChild<QSlider*>();
    ASSERT_NE(inner, nullptr);
    inner->setFocus();
    for (int guard = 0; guard < 300 && inner->value() != target; ++guard)
        QTest::keyClick(inner, inner->value() < target ? Qt::Key_Up : Qt::Key_Down);
}

void clickTitle(QGroupBox& box) { QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(10, 8)); }

/// The FM window that the Edit action opened, if any.
InstrumentEditorFMForm* openedFMWindow()
{
    InstrumentEditorFMForm* form = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* fm = qobject_cast<InstrumentEditorFMForm*>(widget)) form = fm;
    return form;
}
}  // namespace

// An FM window opened from the instrument list: a key pressed in it starts a jam note,
// and edits of the sounding instrument reach the chip at once.
TEST_F(MainWindowTest, FMEditorWindowEditsReachTheSoundingChannel)
{
    MainWindow& w = openShown();
    w.audioStream()->shutdown();  // ticks only from the test
    ui().actionNew_Instrument->trigger();
    ui().instrumentList->setCurrentRow(0);
    ui().actionEdit->trigger();
    InstrumentEditorFMForm* form = openedFMWindow();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    EXPECT_EQ(form->windowTitle(), "00: " + QString::fromStdString(w.core()->getInstrument(0)->getName()));

    probe->writes.clear();
    QTest::keyPress(form, Qt::Key_Z);
    w.core()->onStreamTick();
    int keyOn = -1;
    for (int value : take(*probe, 0x28))
        if (value & 0xf0) keyOn = value;
    ASSERT_GE(keyOn, 0) << "the key started a jam note";
    EXPECT_EQ(keyOn & 0xf0, 0xf0) << "all four operators";
    const std::uint32_t ch = channelOffset(keyOn);

    const int al = form->findChild<LabeledSlider*>("alSlider")->value();
    moveSlider(*form->findChild<LabeledSlider*>("fbSlider"), 5);
    const std::vector<int> feedback = take(*probe, 0xB0 + ch);
    ASSERT_FALSE(feedback.empty());
    EXPECT_EQ(feedback.back(), 5 << 3 | al);

    clickTitle(*form->findChild<FMOperatorTable*>("op2Table")->findChild<QGroupBox*>("groupBox"));
    const std::vector<int> mask = take(*probe, 0x28);
    ASSERT_FALSE(mask.empty());
    EXPECT_EQ(mask.back(), (0xf0 & ~0x20) | (keyOn & 7)) << "operator 2 keyed off";

    form->findChild<QTabWidget*>("tabWidget")->setCurrentIndex(1);
    clickTitle(*form->findChild<QGroupBox*>("lfoGroupBox"));
    probe->writes.clear();
    moveSlider(*form->findChild<LabeledSlider*>("amsSlider"), 2);
    const std::vector<int> ams = take(*probe, 0xB4 + ch);
    ASSERT_FALSE(ams.empty()) << "the AMS change reaches the sounding channel";
    EXPECT_EQ((ams.back() >> 4) & 3, 2);
    QTest::keyRelease(form, Qt::Key_Z);
    EXPECT_TRUE(w.isWindowModified());
    EXPECT_EQ(dialogs.unexpected(), 0);
}

// Closing the program while an envelope number is still being typed in an FM window: the
// number is committed as the window goes, and the window announces nothing to the main
// window and the form manager, which are going away too.
TEST_F(MainWindowTest, ClosingWhileAnFMNumberIsBeingTypedIsSafe)
{
    openShown();
    ui().actionNew_Instrument->trigger();
    ui().instrumentList->setCurrentRow(0);
    ui().actionEdit->trigger();
    InstrumentEditorFMForm* form = openedFMWindow();
    ASSERT_NE(form, nullptr);
    auto* box = form->findChild<QSpinBox*>("envNumSpinBox");
    ASSERT_NE(box, nullptr);
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, "3");
    window.reset();
    SUCCEED();
}
