/*
 * Exercises one FM operator panel through its child widgets and setters, then checks the signals
 * it sends, its text form, its context menu and the colours it paints. The Table fixture ties a
 * panel to a signal spy, and draining that spy between steps lets each expectation cover just what
 * happened since the last drain. Setters and widgets both lead to reports, so set-up steps that
 * are not under test are drained first.
 */
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include "gui/instrument_editor/fm/fm_operator_table.hpp"
#include "gui/widgets/labeled_vertical_slider.hpp"
#include "gui/support/gui_test_support.hpp"
#include "settings/color_palette.hpp"

using Param = Ui::FMOperatorParameter;

namespace
{
struct Table
{
    // Must stay declared before the spy: members are built in this order, and the spy connects to
    // the table in its own initializer.
    FMOperatorTable table;
    QSignalSpy values{&table, &FMOperatorTable::operatorValueChanged};
    // The number is zero-based: 2 gives the title "Operator 3" and comes back as 2 in the copy
    // signal.
    Table() { table.setOperatorNumber(2); }
    LabeledVerticalSlider* slider(const char* name) { return table.findChild<LabeledVerticalSlider*>(name); }
    // Returns the reports since the previous call as (parameter, value) pairs and empties the spy,
    // so a second call in a row gives an empty list.
    std::vector<std::pair<int, int>> reports()
    {
        std::vector<std::pair<int, int>> out;
        for (const auto& args : values)
            out.push_back({static_cast<int>(args[0].value<Param>()), args[1].toInt()});
        values.clear();
        return out;
    }
};

// Looks for an exact RGB match and ignores alpha; a pixel blended by antialiasing does not count,
// so a line needs at least one pixel in its full colour.
bool containsColor(const QImage& image, const QColor& color)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).rgb() == color.rgb()) return true;
    return false;
}
}  // namespace

TEST(FMOperatorTable, SlidersReportTheirParameters)
{
    Table t;
    EXPECT_EQ(t.table.findChild<QGroupBox*>("groupBox")->title(), "Operator 3");
    const std::pair<const char*, Param> sliders[] = {
        {"arSlider", Param::AR}, {"drSlider", Param::DR}, {"srSlider", Param::SR},
        {"rrSlider", Param::RR}, {"slSlider", Param::SL}, {"tlSlider", Param::TL},
        {"ksSlider", Param::KS}, {"mlSlider", Param::ML}, {"dtSlider", Param::DT},
    };
    for (const auto& [name, param] : sliders) {
        ASSERT_TRUE(t.slider(name)) << name;
        t.slider(name)->setValue(2);
        // Exactly one report per change is expected; a duplicate would fail just as a missing one
        // does.
        EXPECT_EQ(t.reports(), (std::vector<std::pair<int, int>>{{static_cast<int>(param), 2}})) << name;
    }
    // The last field is SSG-EG, where -1 stands for off; the nine sliders set above fill the
    // fields before it.
    EXPECT_EQ(t.table.toString(), "2,2,2,2,2,2,2,2,2,-1");
    // Clamped by the slider: AR 40 shows 31.
    t.table.setValue(Param::AR, 40);
    EXPECT_EQ(t.slider("arSlider")->value(), 31);
}

TEST(FMOperatorTable, SignedDetune)
{
    Table t;
    t.table.setValue(Param::DT, 5);
    // Drains the report of code 5, so that the next check sees the effect of the switch alone.
    t.reports();
    t.table.setDTDisplayType(true);
    EXPECT_TRUE(t.reports().empty());  // switching reports nothing
    EXPECT_EQ(t.slider("dtSlider")->value(), -1);
    EXPECT_EQ(t.slider("dtSlider")->minimum(), -3);
    // Repeating the switch must not convert again: the slider already holds the signed -1, not
    // code 5.
    t.table.setDTDisplayType(true);
    EXPECT_EQ(t.slider("dtSlider")->value(), -1);

    t.slider("dtSlider")->setValue(-3);
    // Reports carry the code and not the shown number: -3 goes out as 7, under 8, the integer of
    // Param::DT.
    EXPECT_EQ(t.reports(), (std::vector<std::pair<int, int>>{{8, 7}}));
    t.slider("dtSlider")->setValue(0);
    EXPECT_EQ(t.reports(), (std::vector<std::pair<int, int>>{{8, 0}}));
    t.table.setValue(Param::DT, 4);  // code 4 is 0 too: no change
    EXPECT_TRUE(t.reports().empty());
    // A pasted code past 7 is clamped before the table lookup.
    t.table.setValue(Param::DT, 9);
    EXPECT_EQ(t.slider("dtSlider")->value(), -3);
    EXPECT_EQ(t.reports(), (std::vector<std::pair<int, int>>{{8, 7}}));
    EXPECT_EQ(t.table.toString().split(',')[8], "7");

    t.table.setDTDisplayType(false);
    // Back in the plain display the slider shows the stored code itself, so -3 turns into 7, again
    // without a report.
    EXPECT_EQ(t.slider("dtSlider")->value(), 7);
    EXPECT_TRUE(t.reports().empty());
}

TEST(FMOperatorTable, SsgegAndEnable)
{
    Table t;
    QSignalSpy enable(&t.table, &FMOperatorTable::operatorEnableChanged);
    t.table.setValue(Param::SSGEG, -1);  // already off
    EXPECT_TRUE(t.reports().empty());
    t.table.setValue(Param::SSGEG, 3);  // reports the old type, then 3
    EXPECT_EQ(t.reports(), (std::vector<std::pair<int, int>>{{10, 0}, {10, 3}}));
    EXPECT_TRUE(t.slider("ssgegSlider")->isEnabled());
    EXPECT_EQ(t.table.toString().split(',')[9], "3");
    t.table.findChild<QCheckBox*>("ssgegCheckBox")->click();
    EXPECT_EQ(t.reports(), (std::vector<std::pair<int, int>>{{10, -1}}));
    EXPECT_FALSE(t.slider("ssgegSlider")->isEnabled());

    // The setter changes the box silently; the change made on the group box itself, as a user
    // would, is the one that signals. It also leaves the box unchecked, so that checking it is a
    // real change.
    t.table.setGroupChecked(false);
    EXPECT_EQ(enable.count(), 0);
    t.table.findChild<QGroupBox*>("groupBox")->setChecked(true);
    ASSERT_EQ(enable.count(), 1);
    EXPECT_TRUE(enable[0][0].toBool());
    // 9 falls in the gap between DT (8) and SSGEG (10): parameter integers are not the same as
    // text positions, where SSG-EG is field 9.
    EXPECT_THROW(t.table.setValue(static_cast<Param>(9), 1), std::out_of_range);
}

TEST(FMOperatorTable, ContextMenuEntries)
{
    gui_test::FakeClipboard clipboard;
    Table t;
    t.table.setEnvelopeSetNames({"PMD", "VOPM"});
    QSignalSpy from(&t.table, &FMOperatorTable::pasteEnvelopeFromPressed);
    QSignalSpy copyOp(&t.table, &FMOperatorTable::copyOperatorPressed);
    // Indexes the actions by their text. Looking up a text the menu lacks would insert a null
    // action, so the names used below must match exactly.
    const auto entries = [&](QMenu& menu) {
        std::map<QString, QAction*> out;
        for (QAction* a : menu.actions())
            out[a->text()] = a;
        return out;
    };
    // The prefix must match in case and from the first character; the menu is built anew for each
    // text because the clipboard is set before it.
    for (const QString& text : {QString("fm_envelope:1"), QString(" FM_ENVELOPE:1"), QString("FM_OPERATOR:1")}) {
        clipboard.setText(text);
        auto menu = t.table.createContextMenu();
        auto e = entries(*menu);
        EXPECT_FALSE(e["Paste envelope"]->isEnabled()) << text.toStdString();
        EXPECT_EQ(e["Paste operator"]->isEnabled(), text.startsWith("FM_OPERATOR:"));
    }
    // The bare prefix is enough to enable the entry; the numbers behind it are not looked at here.
    clipboard.setText("FM_ENVELOPE:");
    auto menu = t.table.createContextMenu();
    auto e = entries(*menu);
    EXPECT_TRUE(e["Paste envelope"]->isEnabled());
    // The submenu follows the order of the names given above, and the signal carries the index:
    // "VOPM" is 1.
    e["Paste envelope From"]->menu()->actions().at(1)->trigger();
    ASSERT_EQ(from.count(), 1);
    EXPECT_EQ(from[0][0].toInt(), 1);
    e["Copy operator"]->trigger();
    ASSERT_EQ(copyOp.count(), 1);
    EXPECT_EQ(copyOp[0][0].toInt(), 2);
}

TEST(FMOperatorTable, GraphIsDrawnWithThePalette)
{
    Table t;
    t.table.resize(663, 241);
    t.table.show();
    QFrame* frame = t.table.findChild<QFrame*>("envFrame");
    auto palette = std::make_shared<ColorPalette>();
    // Without a palette nothing is drawn.
    t.table.setValue(Param::AR, 31);
    EXPECT_FALSE(containsColor(frame->grab().toImage(), palette->fmEnvelopeLine));

    t.table.setColorPalette(palette);
    t.table.setValue(Param::RR, 7);
    QImage image = frame->grab().toImage();
    EXPECT_TRUE(containsColor(image, palette->fmEnvelopeLine));
    EXPECT_TRUE(containsColor(image, palette->fmEnvelopeReleaseLine));
    // SSG-EG is still off at this point, so its colour must be absent until a type is set.
    EXPECT_FALSE(containsColor(image, palette->fmEnvelopeSsgegLine));
    t.table.setValue(Param::SSGEG, 2);
    image = frame->grab().toImage();
    EXPECT_TRUE(containsColor(image, palette->fmEnvelopeSsgegLine));
    gui_test::saveGrab(t.table, "fm_operator_table");
}
