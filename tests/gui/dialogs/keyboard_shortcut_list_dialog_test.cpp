/*
 * Checks the built-in shortcut document and the dialog that shows it. The document is read as
 * plain HTML text and searched with patterns, so its headings and tables must keep the exact
 * markup used here. The keys in its general section are then compared with the shortcuts of the
 * main window's actions, which ties the text to the program.
 */
#include <QAction>
#include <QDialogButtonBox>
#include <QFile>
#include <QKeySequence>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>
#include "gui/dialogs/keyboard_shortcut_list_dialog.hpp"
#include "gui/main_window/main_window_fixture.hpp"
#include "song_dialog_fixture.hpp"

namespace
{
QString shortcutDocument()
{
    QFile file(":/doc/shortcuts");
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QString::fromUtf8(file.readAll());
}

/// The texts of the first cells of the rows of a section's table.
QStringList keysOfSection(const QString& html, const QString& id)
{
    const qsizetype start = html.indexOf(QString("<h3 id=\"%1\">").arg(id));
    EXPECT_GE(start, 0) << id.toStdString();
    // A section runs to the next heading. The last one has none, so end is -1, and mid then takes
    // the rest of the document.
    const qsizetype end = html.indexOf("<h3", start + 1);
    const QString section = html.mid(start, end < 0 ? -1 : end - start);
    QStringList keys;
    // Anchoring on the row start picks the first cell of a row. Header rows use th and do not
    // match, and neither does a cell with tags inside.
    const QRegularExpression firstCell("<tr><td>([^<]*)</td>");
    for (auto match = firstCell.globalMatch(section); match.hasNext();)
        keys << match.next().captured(1);
    return keys;
}

TEST(ShortcutDocumentTest, HasTheFourSectionsWithKeyAndCommandTables)
{
    const QString html = shortcutDocument();
    EXPECT_TRUE(html.contains("<title>Keyboard shortcuts</title>"));
    EXPECT_TRUE(html.contains("<meta charset=\"utf-8\">"));
    QStringList ids;
    const QRegularExpression heading("<h3 id=\"([^\"]+)\">");
    for (auto match = heading.globalMatch(html); match.hasNext();)
        ids << match.next().captured(1);
    // The comparison covers the order of the sections as well as their names.
    EXPECT_EQ(ids, QStringList({"general", "instrument-list", "order-list", "pattern-editor"}));
    EXPECT_EQ(html.count("<table border=\"1\""), 4);
    EXPECT_EQ(html.count("<tr><th>Key</th><th>Command</th></tr>"), 4);
    for (const QString& id : ids)
        EXPECT_FALSE(keysOfSection(html, id).isEmpty()) << id.toStdString();
}

using ShortcutDocumentWindowTest = MainWindowTest;

TEST_F(ShortcutDocumentWindowTest, EveryGeneralKeyIsTheKeyOfAMainWindowAction)
{
    open();
    QList<QKeySequence> keys;
    // An action can have several shortcuts, so all of them are collected, and the document may
    // name an alternative one.
    for (const QAction* action : ui().actions())
        keys << action->shortcuts();
    const QStringList general = keysOfSection(shortcutDocument(), "general");
    EXPECT_EQ(general.size(), 11);
    for (const QString& text : general) {
        // Portable text reads key names the same way on each platform and in each language, so the
        // document must use that spelling. Text that gives no key yields an empty sequence and
        // fails the next check.
        const QKeySequence key = QKeySequence::fromString(text, QKeySequence::PortableText);
        EXPECT_FALSE(key.isEmpty()) << text.toStdString();
        EXPECT_TRUE(keys.contains(key)) << text.toStdString();
    }
}

TEST(KeyboardShortcutListDialogTest, ShowsTheDocument)
{
    KeyboardShortcutListDialog dialog;
    dialog_test::showActive(dialog);
    EXPECT_EQ(dialog.windowTitle(), "Keyboard shortcuts");
    auto* browser = dialog.findChild<QTextBrowser*>("textBrowser");
    ASSERT_NE(browser, nullptr);
    // The qrc URL and the path ":/doc/shortcuts" name the same resource, so the browser shows the
    // text tested above.
    EXPECT_EQ(browser->source(), QUrl("qrc:/doc/shortcuts"));
    EXPECT_EQ(browser->documentTitle(), "Keyboard shortcuts");
    EXPECT_TRUE(browser->toPlainText().contains("Kill sound"));
    dialog_test::grabAndCheck(dialog, "keyboard_shortcut_list_dialog", *browser->viewport(),
                              QRect(0, 0, browser->viewport()->width(), 40));

    QTest::mouseClick(dialog.findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Close),
                      Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
}
}  // namespace
