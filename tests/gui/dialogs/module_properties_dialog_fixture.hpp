#pragma once

#include <QDialog>
#include <QDialogButtonBox>
#include <QAbstractButton>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include "controller/halvor_quintet.hpp"
#include "io/byte_buffer.hpp"
#include "gui/dialogs/song_dialog_fixture.hpp"
#include "settings/configuration.hpp"

namespace dialogs_test
{
/// The song dialogs' controller and module (song 0 standard, song 1 FM3ch expanded)
/// made into the test module of these dialogs: three songs ("first", "second",
/// "third"), a custom mixer at +2.5 and -5.5 dB and a tick frequency of 120 Hz.
class DialogModuleTest : public dialog_test::SongDialogTest
{
protected:
    void SetUp() override
    {
        SongDialogTest::SetUp();
        core->setSongTitle(0, "first");
        core->setSongTitle(1, "second");
        core->addSong(SongType::STANDARD, "third");
        core->setModuleMixerType(1);
        core->setModuleCustomMixerFMLevel(2.5);
        core->setModuleCustomMixerSSGLevel(-5.5);
        core->setModuleTickFrequency(120);
    }

    /// The module as a file would hold it, read back into a second controller.
    std::shared_ptr<HalvorQuintet> savedAndReadBack()
    {
        ByteBuffer bytes;
        core->saveModule(bytes);
        ::testing::internal::CaptureStderr();
        auto copy = std::make_shared<HalvorQuintet>(config);
        ::testing::internal::GetCapturedStderr();
        copy->loadModule(bytes);
        return copy;
    }
};

/// Shows the window on the offscreen screen, so that clicks land where they are aimed.
inline void showAndWait(QWidget& window)
{
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
}

/// Clicks a radio button on its indicator: a laid-out button is wider than its text,
/// and a click beside the text misses it, as it would for a person.
inline void clickRadio(QAbstractButton* button)
{
    ASSERT_TRUE(button);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(7, button->height() / 2));
}

/// Clicks a button of the dialog's button box ("buttonBox").
inline void pressButton(QDialog& dialog, QDialogButtonBox::StandardButton which)
{
    auto* box = dialog.findChild<QDialogButtonBox*>("buttonBox");
    ASSERT_TRUE(box && box->button(which));
    QTest::mouseClick(box->button(which), Qt::LeftButton);
}

template <typename Widget>
Widget* child(QWidget& parent, const char* name)
{
    auto* found = parent.findChild<Widget*>(name);
    EXPECT_TRUE(found) << name;
    return found;
}
}  // namespace dialogs_test
