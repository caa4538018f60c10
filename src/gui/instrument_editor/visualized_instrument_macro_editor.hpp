#pragma once

#include <QFont>
#include <QPixmap>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <vector>
#include "gui/instrument_editor/macro_sequence.hpp"
#include "gui/instrument_editor/macro_text.hpp"
#include "instrument/instrument_sequence_loop.hpp"
#include "instrument/instrument_sequence_release.hpp"

class ColorPalette;
class QLabel;
class QLineEdit;
class QMouseEvent;
class QPainter;
class QScrollBar;
class QToolButton;

/// Shows and edits one instrument sequence: a grid of one column per step and one row
/// per value, a loop strip and a release strip below it, "-"/"+" buttons, the column
/// count and the whole sequence as one line of text. It edits its own copy and
/// announces every change by signal; the owning page passes the changes on.
class VisualizedInstrumentMacroEditor : public QWidget
{
    Q_OBJECT

public:
    explicit VisualizedInstrumentMacroEditor(QWidget* parent = nullptr);
    ~VisualizedInstrumentMacroEditor() override;

    // Setup
    void setColorPalette(std::shared_ptr<ColorPalette> palette);
    void setMaximumDisplayedRowCount(int count);
    void addRow(const QString& label, bool fitLabelWidth = true);
    void updateLabelWidth();
    void setUpperRow(int row);
    void setDefaultRow(int row);
    void setLabelsOmitted(bool omitted);
    void setValueOffset(int offset);
    void setPermittedReleaseTypes(int mask);
    void setMultipleReleaseState(bool enabled);
    void setSequenceType(int type);
    void setRowLabel(int row, const QString& label);
    void clearRowLabelTexts();
    void clearRows();

    // Sequence
    void clearData();
    void addSequenceData(int row, const QString& text = "", int subdata = -1);
    void removeSequenceData();
    void setSequenceData(int row, int col, const QString& text = "", int subdata = -1);
    void setTextAt(int col, const QString& text);
    void setSubdataAt(int col, int subdata);
    int getSequenceLength() const;
    int getSequenceAt(int col) const;
    int getSequenceSubdataAt(int col) const;
    void addLoop(int begin, int end, int times);
    int findLoopIndex(int col) const;
    void setRelease(const InstrumentSequenceRelease& release);

    // Read access for owners and tests
    int getUpperRow() const { return upperRow; }
    int getRowCountShown() const;
    int getSequenceType() const { return seqType; }
    const MacroSequence& sequence() const { return seq; }
    /// Where a column's cell, loop-strip cell and release-strip cell lie on the panel.
    QRect cellRect(int col, int displayRow) const;
    QRect loopStripRect(int col) const;
    QRect releaseStripRect(int col) const;
    QWidget* panel() const { return panel_; }
    QLineEdit* lineEdit() const { return lineEdit_; }

signals:
    void sequenceDataChanged(int row, int col);
    void sequenceDataAdded(int row, int col);
    void sequenceDataRemoved();
    void loopCleared();
    void loopAdded(InstrumentSequenceLoop loop);
    void loopRemoved(int begin, int end);
    void loopChanged(int prevBegin, int prevEnd, InstrumentSequenceLoop loop);
    void releaseChanged(InstrumentSequenceRelease release);

protected:
    virtual void drawField();
    virtual void updateLabels() {}
    virtual int valueForClick(int col, int displayRow);
    virtual QString convertDataToText(const SequenceData& entry);
    virtual int getRowCount() const;
    virtual bool interpretToken(QString& text, int& count, std::vector<SequenceData>& values);
    /// What is taken off a range's numbers to give rows: the value offset, unless a
    /// variant writes its values otherwise.
    virtual int rangeOffset() const { return valueOffset; }

    bool eventFilter(QObject* watched, QEvent* event) override;

    // Drawing helpers and state for the variants
    QPainter& painter() { return *painter_; }
    int columnX(int col) const { return colLefts[static_cast<std::size_t>(col)]; }
    int columnWidth(int col) const { return colWidths[static_cast<std::size_t>(col)]; }
    int rowTop(int displayRow) const { return rowTops[static_cast<std::size_t>(displayRow)]; }
    int rowHeight(int displayRow) const { return rowHeights[static_cast<std::size_t>(displayRow)]; }
    int baseline(int displayRow) const;
    int displayedRows() const { return getRowCountShown(); }
    int labelWidth() const { return labelWidth_; }
    int fieldHeight() const { return fieldHeight_; }
    bool labelsOmitted() const { return labelsOmitted_; }
    const QStringList& rowLabels() const { return labels; }
    const ColorPalette& colors() const { return *colorPalette; }
    int hoveredColumn() const { return hovCol; }
    int hoveredRow() const { return hovRow; }
    void drawOddColumnStripes(int height);
    void drawHoverCell();
    void updateText();

private slots:
    void on_colIncrToolButton_clicked();
    void on_colDecrToolButton_clicked();
    void on_verticalScrollBar_valueChanged(int value);
    void on_lineEdit_editingFinished();

private:
    QWidget* panel_;
    QScrollBar* scrollBar;
    QToolButton* decrButton;
    QLabel* sizeLabel;
    QToolButton* incrButton;
    QLineEdit* lineEdit_;

    QStringList labels;
    MacroSequence seq;
    int seqType = 0;
    int maxDispRowCnt = 0;
    int upperRow = -1;
    int defaultRow = 0;
    bool labelsOmitted_ = false;
    int valueOffset = 0;
    int permittedReleaseTypes_ = 1;
    bool multipleRelease = false;
    std::shared_ptr<ColorPalette> colorPalette;

    QFont textFont;
    int charWidth;
    int charHeight;
    int charAscent;
    int charLeading;
    int labelWidth_ = 0;
    std::vector<int> rowHeights, rowTops;
    std::vector<int> colWidths, colLefts;
    int fieldHeight_ = 0;
    int loopTop = 0;
    int releaseTop = 0;
    int loopBaseline = 0;
    int releaseBaseline = 0;

    // Codes of hovCol, hovRow, pressCol and pressRow besides a cell's column and row.
    static constexpr int noCell = -1;
    static constexpr int labelColumn = -2;
    static constexpr int loopStripRow = -2;
    static constexpr int releaseStripRow = -3;
    int hovCol = noCell;
    int hovRow = noCell;
    int pressCol = noCell;
    int pressRow = noCell;
    int dragCol = noCell;
    int dragRow = noCell;
    int grabLoop = -1;
    bool grabBegin = false;
    bool grabRelease = false;
    bool scrolling = false;

    QPixmap pixmap;
    QPixmap stripeLine;  ///< one line of the odd-column stripes; rebuilt after layout changes
    QPainter* painter_ = nullptr;

    void updateScrollBar();
    void updateRowHeights();
    void updateColumnWidths();
    void onPanelResized();
    void paintPanel(const QRect& exposed);
    void drawLoopStrip();
    void drawReleaseStrip();
    void drawBorder();
    void trackHover(const QPointF& pos);
    void pressPanel(QMouseEvent* event);
    void dragPanel();
    void releasePanel(QMouseEvent* event);
    void grabEdges(int x);
    void applyLoopEdit(const MacroLoopEdit& edit);
    void interpretText();
    MacroTokenRules tokenRules();
};
