/*
 * Checks the effect list from its data to its display. The rows are compared with StepEffect and
 * EffectDescription, so the list cannot drift from how effects are read and described. The dialog
 * is then tested alone for its contents, read-only table and column widths, and from the main
 * window's menu for texts that fit their cells. That last test is also run at device-pixel ratio
 * 2.
 */
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include "gui/dialogs/effect_list_dialog.hpp"
#include "gui/dialogs/effect_list_rows.hpp"
#include "gui/display_names/effect_description.hpp"
#include "gui/main_window/main_window_fixture.hpp"
#include "model/step_effect.hpp"
#include "song_dialog_fixture.hpp"

namespace
{
// The row check below asks each source in turn. One missing here would leave its bit unset and
// fail every row that names it.
constexpr SoundSource allSources[] = {SoundSource::FM, SoundSource::SSG, SoundSource::RHYTHM, SoundSource::ADPCM};

TEST(TrackTypeTextTest, JoinsTheSourcesInTheirFixedOrder)
{
    // A bit set keeps no order, so the order of the names comes from makeTrackTypeText() alone.
    // Its second argument is the word used for the rhythm source, as "R" shows.
    const auto flags = [](std::initializer_list<SoundSource> sources) {
        int32_t set = 0;
        for (SoundSource source : sources)
            set |= static_cast<int32_t>(source);
        return set;
    };
    EXPECT_EQ(makeTrackTypeText(flags({SoundSource::ADPCM, SoundSource::SSG, SoundSource::FM}), "Rhythm"),
              "FM, SSG, ADPCM");
    EXPECT_EQ(makeTrackTypeText(flags({SoundSource::RHYTHM}), "Rythmus"), "Rythmus");
    EXPECT_EQ(makeTrackTypeText(flags({SoundSource::ADPCM, SoundSource::RHYTHM}), "R"), "R, ADPCM");
    EXPECT_EQ(makeTrackTypeText(0, "Rhythm"), "");
}

// The list must say what playback does: a row names exactly the sources on which its
// id is read as its effect.
TEST(EffectListRowsTest, EachRowNamesTheSourcesThatReadItsIdAsItsKind)
{
    ASSERT_EQ(effectListRows().size(), 39u);
    for (const EffectListRow& row : effectListRows()) {
        // The id is the first two characters of the format, so "0Vxx" gives "0V". SSG reads that
        // as TONE_NOISE_MIX and rhythm as MASTER_VOLUME, so each of the two rows must name just
        // its one source.
        const std::string id = EffectDescription::getEffectFormat(row.kind).left(2).toStdString();
        int32_t readers = 0;
        for (SoundSource source : allSources)
            if (StepEffect::toEffectKind(source, id) == row.kind) readers |= static_cast<int32_t>(source);
        EXPECT_EQ(row.sources, readers) << id;
    }
}

class EffectListDialogTest : public ::testing::Test
{
protected:
    EffectListDialog dialog;

    void SetUp() override { dialog_test::showActive(dialog); }
    QTableWidget& table() { return *dialog.findChild<QTableWidget*>("tableWidget"); }
    QString text(int row, int column) { return table().item(row, column)->text(); }
};

TEST_F(EffectListDialogTest, ShowsTheThirtyNineEffectsReadOnly)
{
    EXPECT_EQ(dialog.windowTitle(), "Effect list");
    QTableWidget& effects = table();
    ASSERT_EQ(effects.rowCount(), 39);
    ASSERT_EQ(effects.columnCount(), 3);
    EXPECT_EQ(effects.horizontalHeaderItem(1)->text(), "Track type");
    EXPECT_FALSE(effects.verticalHeader()->isVisible());
    EXPECT_EQ(text(0, 0), "00xy");
    EXPECT_EQ(text(0, 1), "FM, SSG, ADPCM");
    EXPECT_EQ(text(0, 2), "Arpeggio, x: 2nd note (0-F), y: 3rd note (0-F)");
    EXPECT_EQ(text(38, 0), "Txyy");
    // The two "0V" rows are two effects.
    EXPECT_EQ(text(23, 0), "0Vxx");
    EXPECT_EQ(text(23, 1), "SSG");
    EXPECT_EQ(text(23, 2), EffectDescription::getEffectDescription(EffectKind::TONE_NOISE_MIX));
    EXPECT_EQ(text(24, 0), "0Vxx");
    EXPECT_EQ(text(24, 1), "Rhythm");
    EXPECT_EQ(text(24, 2), EffectDescription::getEffectDescription(EffectKind::MASTER_VOLUME));
    // The table keeps the order of effectListRows(), so one row number serves for both.
    for (int row = 0; row < effects.rowCount(); ++row)
        EXPECT_EQ(text(row, 0), EffectDescription::getEffectFormat(effectListRows()[row].kind));
    dialog_test::grabAndCheck(dialog, "effect_list_dialog", *effects.viewport(),
                              effects.visualItemRect(effects.item(0, 0)));

    // Neither a double click nor typing opens an editor.
    dialog_test::doubleClick(*effects.viewport(), effects.visualItemRect(effects.item(2, 2)).center());
    QTest::keyClicks(effects.viewport(), "abc");
    QTest::keyClick(effects.viewport(), Qt::Key_F2);
    // Qt's standard item editor for text is a line edit, so finding none in the table shows that
    // no cell was opened.
    EXPECT_EQ(effects.findChild<QLineEdit*>(), nullptr);
    EXPECT_EQ(text(2, 2), EffectDescription::getEffectDescription(EffectKind::PORTAMENTO_DOWN));
}

TEST_F(EffectListDialogTest, OnlyTheDescriptionColumnWidens)
{
    QTableWidget& effects = table();
    const int effect = effects.columnWidth(0), trackType = effects.columnWidth(1);
    EXPECT_GE(effect, 50);
    EXPECT_GE(trackType, 100);
    const int description = effects.columnWidth(2);
    dialog.resize(dialog.width() + 200, dialog.height());
    // The new size has to be laid out before the widths are read, or the old ones could still be
    // seen.
    QApplication::processEvents();
    EXPECT_EQ(effects.columnWidth(0), effect);
    EXPECT_EQ(effects.columnWidth(1), trackType);
    EXPECT_EQ(effects.columnWidth(2), description + 200);
    // A width of 5 is below the smallest the header allows, so the column stops at 27.
    effects.horizontalHeader()->resizeSection(0, 5);
    EXPECT_EQ(effects.columnWidth(0), 27);
}

TEST_F(EffectListDialogTest, CloseHidesTheDialog)
{
    auto* buttons = dialog.findChild<QDialogButtonBox*>("buttonBox");
    ASSERT_EQ(buttons->buttons().size(), 1);
    QTest::mouseClick(buttons->button(QDialogButtonBox::Close), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
}

/// Every text of the table is on view whole: the effect and track type on one line, the
/// description in as many lines as its row holds, none wider than its cell.
void expectEveryTextReadable(QTableWidget& effects)
{
    // Pending layout work is finished first, because column widths and row heights are measured
    // below.
    QApplication::processEvents();
    const QFontMetrics metrics = effects.fontMetrics();
    // Qt's styles keep the focus frame margin plus one pixel free on each side of an item's text,
    // so the text has that much less room than its column.
    const int margin = 2 * (effects.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &effects) + 1);
    for (int column = 0; column < effects.columnCount(); ++column) {
        const int left = effects.columnViewportPosition(column);
        // The right edge of each column must lie inside the viewport, so that nothing has to be
        // scrolled sideways.
        EXPECT_LE(left + effects.columnWidth(column), effects.viewport()->width()) << "column " << column;
        const int room = effects.columnWidth(column) - margin;
        for (int row = 0; row < effects.rowCount(); ++row) {
            const QString text = effects.item(row, column)->text();
            SCOPED_TRACE(text.toStdString());
            // Wraps the text at the available width, with a height large enough not to matter, to
            // learn how many pixels it needs. The width is checked as well because a single word
            // too long to wrap sticks out past the given rectangle.
            const QRect wrapped = metrics.boundingRect(QRect(0, 0, room, 100000), Qt::TextWordWrap, text);
            EXPECT_LE(wrapped.width(), room);
            EXPECT_LE(wrapped.height(), effects.rowHeight(row));
            // The wrapped check alone would let "FM, SSG" break at its space, so the first two
            // columns must also fit unwrapped.
            if (column < 2) {
                EXPECT_LE(metrics.horizontalAdvance(text), room) << "on one line";
            }
        }
    }
}

// Opened from the menu at the size it opens with, and wider: every format, track type
// and description can be read in full.
TEST_F(MainWindowTest, EffectListShowsEveryTextWhole)
{
    MainWindow& w = openShown();
    // Stops the test if the window is not at the expected ratio, since the measurements and images
    // would then be for the wrong scale.
    ASSERT_DOUBLE_EQ(w.devicePixelRatioF(), gui_test::expectedRatio());
    ui().action_Effect_List->trigger();
    auto* dialog = w.findChild<EffectListDialog*>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    EXPECT_EQ(dialog->size(), QSize(530, 400));
    auto& effects = *dialog->findChild<QTableWidget*>("tableWidget");
    expectEveryTextReadable(effects);
    // The longest track type, "FM, SSG, Rhythm, ADPCM" of row 9, and a wrapped description.
    dialog_test::grabAndCheck(*dialog, gui_test::ratioGrabName("effect_list_whole_texts"), *effects.viewport(),
                              effects.visualItemRect(effects.item(8, 1)));
    // visualItemRect() depends on the scroll position, so the row is brought into view before its
    // rectangle is taken.
    effects.scrollToItem(effects.item(22, 2));
    dialog_test::grabAndCheck(*dialog, gui_test::ratioGrabName("effect_list_whole_texts_scrolled"), *effects.viewport(),
                              effects.visualItemRect(effects.item(22, 2)));

    dialog->resize(760, 400);
    expectEveryTextReadable(effects);
    // A wider description column can change how texts wrap, so the row is scrolled to again before
    // the image is made.
    effects.scrollToItem(effects.item(22, 2));
    dialog_test::grabAndCheck(*dialog, gui_test::ratioGrabName("effect_list_whole_texts_wide"), *effects.viewport(),
                              effects.visualItemRect(effects.item(22, 2)));
}

/// The same at device-pixel ratio 2.
TEST(EffectListAtRatio2, ShowsEveryTextWholeAtScale2)
{
    // The test is named by a string, so renaming the fixture or the test has to be repeated here;
    // the compiler will not notice.
    gui_test::runAtRatio("2", "MainWindowTest.EffectListShowsEveryTextWhole", 1);
}
}  // namespace
