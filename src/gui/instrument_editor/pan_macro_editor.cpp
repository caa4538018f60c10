/*
 * Shows a pan sequence as two on/off rows and converts its values to and from letters, with a
 * column's value being a two-bit mask of the sides.
 */
#include "gui/instrument_editor/pan_macro_editor.hpp"

#include <QPainter>
#include "settings/color_palette.hpp"

namespace
{
// The position of a letter is its mask, so the order matters: "l" at 2 is the left bit alone, "c"
// at 3 is both bits.
const QString panLetters = "nrlc";
constexpr int rightBit = 1;
constexpr int leftBit = 2;
}  // namespace

PanMacroEditor::PanMacroEditor(QWidget* parent) : VisualizedInstrumentMacroEditor(parent)
{
    setMaximumDisplayedRowCount(2);
    setDefaultRow(3);
    addRow(tr("Right"), false);
    addRow(tr("Left"), false);
    updateLabelWidth();
}

void PanMacroEditor::drawField()
{
    QPainter& p = painter();
    p.setPen(colors().instSeqLabelText);
    // Labels were added right first, but the left side is drawn on top, hence the swapped indices.
    p.drawText(1, baseline(0), rowLabels()[1]);
    p.drawText(1, baseline(1), rowLabels()[0]);
    drawOddColumnStripes(fieldHeight());
    for (int i = 0; i < getSequenceLength(); ++i) {
        const int value = getSequenceAt(i);
        if (value & leftBit) p.fillRect(cellRect(i, 0), colors().instSeqCell);
        if (value & rightBit) p.fillRect(cellRect(i, 1), colors().instSeqCell);
    }
    drawHoverCell();
}

int PanMacroEditor::valueForClick(int col, int displayRow)
{
    // Flips the clicked side and keeps the other: 3 clicked in the top row becomes 1.
    return getSequenceAt(col) ^ (displayRow == 0 ? leftBit : rightBit);
}

QString PanMacroEditor::convertDataToText(const SequenceData& entry) { return panLetters.mid(entry.row, 1); }

bool PanMacroEditor::interpretToken(QString& text, int& count, std::vector<SequenceData>& values)
{
    if (text.isEmpty()) return false;
    const int value = static_cast<int>(panLetters.indexOf(text.front()));
    if (value < 0) return false;
    values.push_back({value, -1, {}});
    ++count;
    text.remove(0, 1);
    return true;
}
