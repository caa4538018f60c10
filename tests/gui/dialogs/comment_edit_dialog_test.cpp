/*
 * Checks the comment dialog through its text field and its commentChanged signal. The first test
 * attaches a spy once the dialog is shown and compares the reported texts after typing, setting
 * and deleting. The second closes the same dialog twice and checks that its text survives.
 */
#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include "gui/dialogs/comment_edit_dialog.hpp"
#include "gui/dialogs/module_properties_dialog_fixture.hpp"
#include "gui/support/gui_test_support.hpp"

namespace
{
using namespace dialogs_test;

QStringList texts(const QSignalSpy& spy)
{
    QStringList result;
    for (const QList<QVariant>& call : spy)
        result << call.at(0).toString();
    return result;
}

TEST(CommentEditDialogTest, ReportsTheWholeTextAfterEveryChange)
{
    CommentEditDialog dialog("line 1\nline 2");
    showAndWait(dialog);
    auto* edit = child<QPlainTextEdit>(dialog, "plainTextEdit");
    EXPECT_EQ(edit->toPlainText(), "line 1\nline 2");
    EXPECT_EQ(dialog.windowTitle(), "Module Comment");
    gui_test::saveGrab(dialog, "comment_edit_dialog");

    QSignalSpy spy(&dialog, &CommentEditDialog::commentChanged);
    edit->moveCursor(QTextCursor::End);
    QTest::keyClicks(edit, "ab");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(texts(spy), (QStringList{"line 1\nline 2a", "line 1\nline 2ab", "line 1\nline 2ab\n"}));

    spy.clear();
    // Text set from code is reported too, as one change and not as a clearing followed by the new
    // text.
    dialog.setComment("new module");
    EXPECT_EQ(texts(spy), QStringList{"new module"});
    EXPECT_EQ(edit->toPlainText(), "new module");

    spy.clear();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    EXPECT_EQ(texts(spy), QStringList{""});
}

TEST(CommentEditDialogTest, OkAndEscapeOnlyHideTheWindowWithItsText)
{
    CommentEditDialog dialog("");
    showAndWait(dialog);
    auto* edit = child<QPlainTextEdit>(dialog, "plainTextEdit");
    EXPECT_TRUE(edit->toPlainText().isEmpty());
    QTest::keyClicks(edit, "kept");
    pressButton(dialog, QDialogButtonBox::Ok);
    EXPECT_FALSE(dialog.isVisible());
    // The same dialog object is shown again, so the text has to outlast both OK and Escape.
    showAndWait(dialog);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(edit->toPlainText(), "kept");
}
}  // namespace
