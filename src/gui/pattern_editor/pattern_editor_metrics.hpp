#pragma once

class QFont;

/// Sizes of the pattern grid, measured from the rows and header fonts, and the
/// horizontal layout of a track's cells. With w the advance of '0' and s = w / 5: a
/// track is 16s + 11w wide with one effect column and 4s + 4w wider for each further
/// one; cells, left to right, are the note (4s + 3w), instrument and volume (4s + 2w
/// each), then per effect column its id (2s + 2w) and value (2w + 2s), which touch.
struct PatternEditorMetrics
{
    int charWidth = 0;
    int rowCapHeight = 0;
    int rowTextOffset = 0;
    int rowHeight = 1;
    int headerBaseline = 0;
    int cellPadding = 0;   // 2s
    int trackPadding = 0;  // 4s
    int rowNumberDigits = 2;
    int rowNumberRadix = 16;
    int rowNumberWidth = 0;
    int noteWidth = 0;
    int instrumentWidth = 0;
    int volumeWidth = 0;
    int effectIdWidth = 0;
    int effectValueWidth = 0;
    int extraEffectWidth = 0;
    int oneEffectTrackWidth = 0;
    int plusMinusWidth = 0;
    int muteBarWidth = 0;
    int headerHeight = 0;
    int plusBaseline = 0;
    int minusBaseline = 0;

    static PatternEditorMetrics measure(const QFont& rowFont, const QFont& headerFont, bool rowNumberInHex);

    int trackWidth(int extraEffectColumns) const { return oneEffectTrackWidth + extraEffectWidth * extraEffectColumns; }
    /// Left edge and width of a column's cell, from the track's left edge.
    int cellLeft(int column) const;
    int cellWidth(int column) const;
    /// Where a column's text starts, from the track's left edge.
    int textLeft(int column) const;
    /// The column under x (from the track's left edge), -1 right of the last one shown.
    int columnAt(int x, int extraEffectColumns) const;
};
