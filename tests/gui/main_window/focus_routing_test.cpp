#include <QAction>
#include <QSpinBox>
#include <gtest/gtest.h>
#include <vector>
#include "controller/halvor_quintet.hpp"
#include "gui/main_window/main_window_fixture.hpp"
#include "gui/order_list/order_list_editor.hpp"
#include "gui/pattern_editor/pattern_editor.hpp"

TEST_F(MainWindowTest, FocusedEditorModeAndClipboardDecideTheEditActions)
{
    MainWindow& w = openShown();
    struct Case
    {
        bool toPattern;
        bool editMode;
        const char* clipboardText;
        bool paste, remove, transpose;
    };
    for (const Case& c : std::vector<Case>{
             {true, false, "PATTERN_COPY:0,1,", false, false, false},
             {true, true, "PATTERN_CUT:0,1,", true, true, true},
             {true, true, "pattern_copy:0,1,", false, true, true},
             {true, true, "ORDER_COPY:1,1,", false, true, true},
             {false, true, "ORDER_COPY:1,1,", true, true, false},
             {false, true, "PATTERN_CUT:0,1,", false, true, false},
             {false, false, "ORDER_COPY:1,1,", true, true, false},
         }) {
        SCOPED_TRACE(std::string(c.toPattern ? "pattern " : "order ") + c.clipboardText);
        if (w.core()->isJamMode() == c.editMode) ui().actionEdit_Mode->trigger();
        clipboard.setText(c.clipboardText);
        // Focus moves in from the other editor, as a user's click does.
        (c.toPattern ? static_cast<QWidget*>(ui().orderList) : ui().patternEditor)->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        (c.toPattern ? static_cast<QWidget*>(ui().patternEditor) : ui().orderList)->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(ui().actionPaste->isEnabled(), c.paste);
        EXPECT_EQ(ui().actionDelete->isEnabled(), c.remove);
        EXPECT_EQ(ui().actionIncrease_Note->isEnabled(), c.transpose);
        EXPECT_FALSE(ui().actionCut->isEnabled());  // nothing selected
    }
}
