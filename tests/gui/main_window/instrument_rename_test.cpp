#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <gtest/gtest.h>
#include "gui/widgets/drop_detect_list_widget.hpp"
#include "gui/main_window/module_window_fixture.hpp"

// Renaming an instrument in the list while something else takes its item away: the
// module is replaced, or the main tool bar's Undo or Redo takes the item back.
class InstrumentRenameTest : public ModuleWindowTest
{
protected:
    void SetUp() override
    {
        ModuleWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // A saved module with instruments 0 to 3, opened again: nothing is modified.
        openShown();
        window->activateWindow();  // the rename editor takes the keyboard focus
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        for (int number = 0; number < 4; ++number)
            window->core()->addInstrument(number, InstrumentType::FM, "Instrument " + std::to_string(number));
        saveAs("four");
        openFile(path("four.hqm"));
        ASSERT_EQ(list().count(), 4);
        ASSERT_FALSE(window->isWindowModified());
    }

    QListWidget& list() { return *ui().instrumentList; }

    QStringList listTexts()
    {
        QStringList texts;
        for (int row = 0; row < list().count(); ++row)
            texts << list().item(row)->text();
        return texts;
    }

    QLineEdit* renameEditor() { return list().findChild<QLineEdit*>(); }

    /// Right click on the row's item, "Rename Instrument" in the menu, then types `text`.
    void startRenaming(int row, const QString& text, const QString& grabName = {})
    {
        const QPoint at = list().visualItemRect(list().item(row)).center();
        QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, at);
        ASSERT_EQ(list().currentRow(), row);
        bool chosen = false;
        auto* poll = new QTimer(window.get());
        QObject::connect(poll, &QTimer::timeout, poll, [&, poll]() {
            QMenu* menu = gui_test::shownPopupMenu();
            if (!menu) return;
            poll->stop();
            poll->deleteLater();
            if (!grabName.isEmpty()) {
                const QImage image(gui_test::saveGrab(*menu, grabName));
                EXPECT_FALSE(image.isNull());
                EXPECT_TRUE(menu->actionGeometry(ui().actionRename_Instrument).isValid());
                EXPECT_TRUE(ui().actionRename_Instrument->isEnabled());
            }
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(ui().actionRename_Instrument).center());
            chosen = true;
        });
        poll->start(10);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, list().viewport()->mapToGlobal(at));
        QApplication::sendEvent(list().viewport(), &event);
        ASSERT_TRUE(chosen);
        ASSERT_NE(renameEditor(), nullptr);
        ASSERT_TRUE(renameEditor()->hasFocus());
        QTest::keyClicks(renameEditor(), text);
    }

    void clickToolBarButton(QAction* action)
    {
        QWidget* button = ui().mainToolBar->widgetForAction(action);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    /// The controller's history and the window's stack can take back the same count.
    void expectHistoriesInStep(int undoable)
    {
        EXPECT_EQ(window->core()->getUndoCount(), static_cast<std::size_t>(undoable));
        EXPECT_EQ(window->commandStack().index(), undoable);
        EXPECT_EQ(ui().actionUndo->isEnabled(), undoable > 0);
    }
};

// Ctrl+N, or a module file dropped on the window, while an instrument is being renamed:
// the rename ends without renaming and the window holds the new module.
TEST_F(InstrumentRenameTest, ReplacingTheModuleDropsTheRename)
{
    struct Case
    {
        const char* name;
        bool drop;
    };
    for (const Case& c : {Case{"Ctrl+N", false}, Case{"dropped module", true}}) {
        SCOPED_TRACE(c.name);
        startRenaming(2, "Bass", c.drop ? QString() : "instrument_list_rename_menu");
        if (c.drop) {
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(path("four.hqm"))});
            QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(window.get(), &enter);
            ASSERT_TRUE(enter.isAccepted());
            QDropEvent event(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(window.get(), &event);
        } else {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::ControlModifier);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        EXPECT_EQ(renameEditor(), nullptr);
        EXPECT_FALSE(window->isWindowModified());
        EXPECT_EQ(window->commandStack().count(), 0);
        if (c.drop) {
            EXPECT_EQ(listTexts(),
                      (QStringList{"00: Instrument 0", "01: Instrument 1", "02: Instrument 2", "03: Instrument 3"}));
            EXPECT_EQ(shownTitle(), "four.hqm [#0 Untitled] - HalvorQuintet");
        } else {
            EXPECT_EQ(list().count(), static_cast<int>(window->core()->getInstrumentIndices().size()));
            EXPECT_EQ(shownTitle(), "Untitled [#0 Untitled] - HalvorQuintet");
            openFile(path("four.hqm"));
        }

        // The list takes the next rename as usual.
        startRenaming(1, "Lead");
        QTest::keyClick(renameEditor(), Qt::Key_Return);
        EXPECT_EQ(list().item(1)->text(), "01: Lead");
        EXPECT_EQ(window->core()->getInstrument(1)->getName(), "Lead");
        expectHistoriesInStep(1);
        dialogs.answerWith(QMessageBox::No);  // the save check: the rename is not kept
        openFile(path("four.hqm"));
        ASSERT_EQ(list().item(1)->text(), "01: Instrument 1");
    }
    EXPECT_EQ(dialogs.unexpected(), 0);
}

// Undo and Redo on the main tool bar while the item they take away is being renamed: the
// rename is dropped and both histories move together.
TEST_F(InstrumentRenameTest, UndoAndRedoThatTakeTheRenamedItemKeepBothHistoriesInStep)
{
    ui().actionNew_Instrument->trigger();
    ASSERT_EQ(list().currentRow(), 4);
    startRenaming(4, "Bass");
    const QImage image(gui_test::saveGrab(list(), "instrument_list_renaming"));
    ASSERT_FALSE(image.isNull());
    const QRect editorArea = renameEditor()->geometry();
    const QColor base = renameEditor()->palette().color(QPalette::Base);
    int basePixels = 0;
    for (int y = editorArea.top(); y <= editorArea.bottom(); ++y)
        for (int x = editorArea.left(); x <= editorArea.right(); ++x)
            basePixels += image.pixelColor(list().viewport()->mapTo(&list(), QPoint(x, y))).rgb() == base.rgb();
    EXPECT_GT(basePixels, editorArea.width() * editorArea.height() / 3) << "the editor is on the item";

    clickToolBarButton(ui().actionUndo);
    EXPECT_EQ(renameEditor(), nullptr);
    EXPECT_EQ(list().count(), 4);
    EXPECT_EQ(window->core()->getInstrument(4), nullptr);
    expectHistoriesInStep(0);
    EXPECT_TRUE(ui().actionRedo->isEnabled());

    clickToolBarButton(ui().actionRedo);
    ASSERT_EQ(list().count(), 5);
    EXPECT_EQ(list().item(4)->text(), "04: Instrument 4");
    ASSERT_NE(window->core()->getInstrument(4), nullptr);
    EXPECT_EQ(window->core()->getInstrument(4)->getName(), "Instrument 4");
    expectHistoriesInStep(1);

    // Redo that takes the renamed item: remove instrument 3, undo, rename it, redo.
    list().setCurrentRow(3);
    ui().actionRemove_Instrument->trigger();
    clickToolBarButton(ui().actionUndo);
    ASSERT_EQ(list().item(3)->text(), "03: Instrument 3");
    startRenaming(3, "Pad");
    clickToolBarButton(ui().actionRedo);
    EXPECT_EQ(renameEditor(), nullptr);
    EXPECT_EQ(listTexts(),
              (QStringList{"00: Instrument 0", "01: Instrument 1", "02: Instrument 2", "04: Instrument 4"}));
    EXPECT_EQ(window->core()->getInstrument(3), nullptr);
    expectHistoriesInStep(2);
    clickToolBarButton(ui().actionUndo);
    clickToolBarButton(ui().actionUndo);
    EXPECT_EQ(listTexts(),
              (QStringList{"00: Instrument 0", "01: Instrument 1", "02: Instrument 2", "03: Instrument 3"}));
    expectHistoriesInStep(0);
    EXPECT_EQ(dialogs.unexpected(), 0);
}
