#pragma once

// A real controller over our emulation core with the module the song dialogs are tried
// on: song 0 standard, song 1 FM3ch expanded. Helpers to drive list widgets by keys and
// to see that a grab really shows something.

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QAbstractButton>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <memory>
#include "controller/controller_test_support.hpp"
#include "controller/halvor_quintet.hpp"
#include "gui/support/gui_test_support.hpp"
#include "settings/configuration.hpp"

namespace dialog_test
{
class SongDialogTest : public ::testing::Test
{
protected:
    std::shared_ptr<Configuration> config = std::make_shared<Configuration>();
    std::shared_ptr<HalvorQuintet> core;

    void SetUp() override
    {
        core = controller_test::makeQuietController(config);
        core->addSong(SongType::FM3CH_EXPANDED, "expanded");
    }
};

inline void showActive(QWidget& window);

/// One of the two manager forms open on the controller, with its two signals watched.
template <class Form>
class ManagerFormTest : public SongDialogTest
{
protected:
    std::unique_ptr<Form> form;
    std::unique_ptr<QSignalSpy> modified;
    std::unique_ptr<QSignalSpy> jumps;

    void open(bool showHex = true)
    {
        form = std::make_unique<Form>(core, showHex);
        modified = std::make_unique<QSignalSpy>(form.get(), &Form::modified);
        jumps = std::make_unique<QSignalSpy>(form.get(), &Form::positionJumpRequested);
        showActive(*form);
    }

    template <class Widget = QPushButton>
    Widget& child(const char* name)
    {
        auto* widget = form->template findChild<Widget*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return *widget;
    }
    QListWidget& list() { return child<QListWidget>("listWidget"); }
    void click(const char* button) { QTest::mouseClick(&child<QAbstractButton>(button), Qt::LeftButton); }
    QList<int> lastJump() { return {jumps->last().at(0).toInt(), jumps->last().at(1).toInt()}; }
};

/// Shows the window, makes it the active one and waits until it is, so that keys reach
/// the widget that has the focus.
inline void showActive(QWidget& window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

/// Focuses the widget and sends it one key, as a person would press it.
inline void pressKey(QWidget& widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    widget.setFocus();
    QApplication::processEvents();
    QTest::keyClick(&widget, key, modifiers);
}

/// Moves the list's current row by keys (Home, then Down) and toggles its check box with
/// Space.
inline void toggleCheckByKeys(QListWidget& list, int row)
{
    pressKey(list, Qt::Key_Home);
    for (int i = 0; i < row; ++i)
        QTest::keyClick(&list, Qt::Key_Down);
    QTest::keyClick(&list, Qt::Key_Space);
}

/// A double click as a person makes it: the press that selects, then the double click.
inline void doubleClick(QWidget& viewport, const QPoint& point)
{
    QTest::mouseClick(&viewport, Qt::LeftButton, Qt::NoModifier, point);
    QTest::mouseDClick(&viewport, Qt::LeftButton, Qt::NoModifier, point);
}

inline QStringList rowTexts(const QListWidget& list)
{
    QStringList texts;
    for (int row = 0; row < list.count(); ++row)
        texts << list.item(row)->text();
    return texts;
}

/// True when the rectangle of the image holds more than one colour: something (text,
/// a frame) is drawn there.
inline bool showsSomething(const QImage& image, const QRect& rect)
{
    const QRect area = rect.intersected(image.rect());
    if (area.isEmpty()) return false;
    const QRgb first = image.pixel(area.topLeft());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) != first) return true;
    return false;
}

/// Grabs the window to a PNG and checks that the widget's rectangle in it is drawn.
inline void grabAndCheck(QWidget& window, const QString& name, const QWidget& shown, const QRect& rectInShown)
{
    const QImage image(gui_test::saveGrab(window, name));
    ASSERT_FALSE(image.isNull());
    const QRect rect(shown.mapTo(&window, rectInShown.topLeft()), rectInShown.size());
    const qreal ratio = image.devicePixelRatio();
    const QRect scaled(QPoint(qRound(rect.x() * ratio), qRound(rect.y() * ratio)), rect.size() * ratio);
    EXPECT_TRUE(showsSomething(image, scaled)) << name.toStdString();
}
}  // namespace dialog_test
