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
    int getUpperRow() const { return upperRow_; }
    int getRowCountShown() const;
    int getSequenceType() const { return seqType_; }
    const MacroSequence& sequence() const { return seq_; }
    /// Where a column's cell, loop-strip cell and release-strip cell lie on the panel.
    QRect cellRect(int col, int row) const;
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
    virtual QString convertDataToText(const SequenceData& data);
    virtual int getRowCount() const;
    virtual bool interpretToken(QString& text, int& count, std::vector<SequenceData>& seq);
    /// What is taken off a range's numbers to give rows: the value offset, unless a
    /// variant writes its values otherwise.
    virtual int rangeOffset() const { return valueOffset_; }

    bool eventFilter(QObject* watched, QEvent* event) override;

    // Drawing helpers and state for the variants
    QPainter& painter() { return *painter_; }
    int columnX(int col) const { return colLefts_[static_cast<std::size_t>(col)]; }
    int columnWidth(int col) const { return colWidths_[static_cast<std::size_t>(col)]; }
    int rowTop(int displayRow) const { return rowTops_[static_cast<std::size_t>(displayRow)]; }
    int rowHeight(int displayRow) const { return rowHeights_[static_cast<std::size_t>(displayRow)]; }
    int baseline(int displayRow) const;
    int displayedRows() const { return getRowCountShown(); }
    int labelWidth() const { return labelWidth_; }
    int fieldHeight() const { return fieldHeight_; }
    bool labelsOmitted() const { return labelsOmitted_; }
    const QStringList& rowLabels() const { return labels_; }
    const ColorPalette& colors() const { return *palette_; }
    int hoveredColumn() const { return hovCol_; }
    int hoveredRow() const { return hovRow_; }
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
    QScrollBar* scrollBar_;
    QToolButton* decrButton_;
    QLabel* sizeLabel_;
    QToolButton* incrButton_;
    QLineEdit* lineEdit_;

    QStringList labels_;
    MacroSequence seq_;
    int seqType_ = 0;
    int maxDispRowCnt_ = 0;
    int upperRow_ = -1;
    int defaultRow_ = 0;
    bool labelsOmitted_ = false;
    int valueOffset_ = 0;
    int permittedReleaseTypes_ = 1;
    bool multipleRelease_ = false;
    std::shared_ptr<ColorPalette> palette_;

    QFont font_;
    int charWidth_;
    int charHeight_;
    int charAscent_;
    int charLeading_;
    int labelWidth_ = 0;
    std::vector<int> rowHeights_, rowTops_;
    std::vector<int> colWidths_, colLefts_;
    int fieldHeight_ = 0;
    int loopTop_ = 0;
    int releaseTop_ = 0;
    int loopBaseline_ = 0;
    int releaseBaseline_ = 0;

    int hovCol_ = -1;
    int hovRow_ = -1;
    int pressCol_ = -1;
    int pressRow_ = -1;
    int dragCol_ = -1;
    int dragRow_ = -1;
    int grabLoop_ = -1;
    bool grabBegin_ = false;
    bool grabRelease_ = false;
    bool scrolling_ = false;

    QPixmap pixmap_;
    QPixmap stripeLine_;  ///< one line of the odd-column stripes; rebuilt after layout changes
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
