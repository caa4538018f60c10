/*
 * Lets the user draw and type SSG tone/noise steps, where one number packs two switches and a
 * noise period. The two lowest display rows are fixed switches while the rows above scroll through
 * the periods, so display rows, label indexes and stored values are three different scales.
 * drawField turns values into cells, valueForClick turns cells back into values, and the text
 * functions do the same for tokens such as 7tn. A change of the value layout must reach all four.
 */
#include "gui/instrument_editor/tone_noise_macro_editor.hpp"

#include <QPainter>
#include <QRegularExpression>
#include "settings/color_palette.hpp"

namespace
{
constexpr int toneOnly = 0;
constexpr int neither = 65;

bool hasTone(int value) { return value == toneOnly || (value >= 33 && value <= 64); }
bool hasNoise(int value) { return value >= 1 && value <= 64; }
}  // namespace

ToneNoiseMacroEditor::ToneNoiseMacroEditor(QWidget* parent) : VisualizedInstrumentMacroEditor(parent)
{
    setMaximumDisplayedRowCount(16);
    setDefaultRow(0);
    // Labels 0 and 1 belong to the switches, so period 7 has label 9. The 34 labels are not the 66
    // values a column may hold.
    addRow(tr("Tone"), false);
    addRow(tr("Noise"), false);
    for (int period = 0; period < 32; ++period)
        addRow(QString::number(period), false);
    updateLabelWidth();
}

void ToneNoiseMacroEditor::drawField()
{
    QPainter& p = painter();
    const int n = displayedRows();
    const int upper = getUpperRow();
    const int toneRow = n - 1;
    const int noiseRow = n - 2;
    const int width = p.device()->width();
    p.fillRect(0, rowTop(toneRow), width, rowHeight(toneRow), colors().instSeqToneBack);
    p.fillRect(0, rowTop(noiseRow), width, rowHeight(noiseRow), colors().instSeqNoiseBack);
    p.setPen(colors().instSeqLabelText);
    if (n > 2) {
        if (labelsOmitted()) {
            for (int d : {0, n / 2, n - 3})
                p.drawText(1, baseline(d), rowLabels()[upper - d]);
        } else {
            for (int d = 0; d <= n - 3; ++d)
                p.drawText(1, baseline(d), rowLabels()[upper - d]);
        }
    }
    p.setPen(colors().instSeqNoiseText);
    p.drawText(1, baseline(noiseRow), rowLabels()[1]);
    p.setPen(colors().instSeqToneText);
    p.drawText(1, baseline(toneRow), rowLabels()[0]);
    drawOddColumnStripes(rowTop(noiseRow));
    for (int i = 0; i < getSequenceLength(); ++i) {
        const int value = getSequenceAt(i);
        if (hasTone(value)) p.fillRect(cellRect(i, toneRow), colors().instSeqTone);
        if (!hasNoise(value)) continue;
        p.fillRect(cellRect(i, noiseRow), colors().instSeqNoise);
        // Both noise ranges fold onto one set of periods: values 8 and 40 give period 7, which is
        // label 9. With upper at 15 that is display row 6.
        const int periodRow = (value - 1) % 32 + 2;
        if (upper >= periodRow && periodRow - 2 > upper - n)
            p.fillRect(cellRect(i, upper - periodRow), colors().instSeqCell);
    }
    drawHoverCell();
}

int ToneNoiseMacroEditor::valueForClick(int col, int displayRow)
{
    const int value = getSequenceAt(col);
    const int n = displayedRows();
    if (displayRow == n - 1) {
        if (value == toneOnly) return neither;
        if (value == neither) return toneOnly;
        // Moves between the noise-only and the tone-and-noise range at the same period, so 8
        // becomes 40 and 40 becomes 8.
        return value <= 32 ? value + 32 : value - 32;
    }
    if (displayRow == n - 2) {
        if (value == toneOnly) return 33;
        if (value == neither) return 1;
        // Switching the noise off drops the period; switching it on again starts at period 0.
        return value <= 32 ? neither : toneOnly;
    }
    const int period = getUpperRow() - displayRow - 2;
    // A click on a period turns the noise on. The tone stays off just for a noise-only column;
    // from neither, the result has tone as well.
    return (value >= 1 && value <= 32) ? period + 1 : period + 33;
}

QString ToneNoiseMacroEditor::convertDataToText(const SequenceData& entry)
{
    if (entry.row == toneOnly) return "t";
    if (entry.row == neither) return "u";
    if (entry.row <= 32) return QString("%1n").arg(entry.row - 1);
    return QString("%1tn").arg(entry.row - 33);
}

bool ToneNoiseMacroEditor::interpretToken(QString& text, int& count, std::vector<SequenceData>& values)
{
    static const QRegularExpression both("^(\\d+)(nt|tn)");
    static const QRegularExpression noise("^(\\d+)n");
    static const QRegularExpression tone("^(\\d+)?t");
    int value = -1;
    QRegularExpressionMatch m;
    const auto period = [&] {
        bool ok = false;
        const int number = m.captured(1).toInt(&ok);
        return ok ? number : 0;
    };
    // The longest form is tried first: the noise pattern would take 7n out of 7nt and leave a t
    // behind as a second token.
    if ((m = both.match(text)).hasMatch()) {
        if (period() > 31) return false;
        value = period() + 33;
    } else if ((m = noise.match(text)).hasMatch()) {
        if (period() > 31) return false;
        value = period() + 1;
    } else if ((m = tone.match(text)).hasMatch()) {
        value = toneOnly;
    } else if (text.startsWith('u')) {
        value = neither;
        text.remove(0, 1);
    } else {
        return false;
    }
    if (m.hasMatch()) text.remove(0, m.capturedLength(0));
    values.push_back({value, -1, {}});
    ++count;
    return true;
}
