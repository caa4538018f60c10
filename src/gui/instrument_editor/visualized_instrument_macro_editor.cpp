/*
 * Draws a macro sequence as a grid and lets the user edit it by mouse, by buttons or as a line of
 * text. These ways end in the same sequence, after which the text line is rewritten and a signal
 * tells listeners what changed. An event filter on the inner panel takes painting, resizing and
 * the mouse: a grabbed loop or release edge moves when the button is let go, while cells change at
 * once and during a drag. Display row 0 is at the top and shows upperRow, the highest visible row.
 * Subclasses change drawing, click values and tokens through virtual methods.
 */
#include "gui/instrument_editor/visualized_instrument_macro_editor.hpp"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHoverEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include "gui/widgets/event_guard.hpp"
#include "gui/instrument_editor/macro_scroll.hpp"
#include "settings/color_palette.hpp"

namespace
{
constexpr int edgeReach = 3;

void checkIndex(int index, int size)
{
    if (index < 0 || index >= size) throw std::out_of_range("Index out of range");
}

// Lengths 20, 20 and 19 with origin 50 give the starts 50, 70 and 90; the end of the last one is
// not in the result.
std::vector<int> runningStarts(const std::vector<int>& lengths, int origin)
{
    std::vector<int> starts;
    starts.reserve(lengths.size());
    int at = origin;
    for (int length : lengths) {
        starts.push_back(at);
        at += length;
    }
    return starts;
}
}  // namespace

VisualizedInstrumentMacroEditor::VisualizedInstrumentMacroEditor(QWidget* parent) : QWidget(parent)
{
    setObjectName("VisualizedInstrumentMacroEditor");
    resize(400, 300);
    auto* grid = new QGridLayout(this);
    grid->setObjectName("gridLayout");
    grid->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    row->setObjectName("horizontalLayout");
    row->setSpacing(0);
    panel_ = new QWidget(this);
    panel_->setObjectName("panel");
    // Hover events and mouse tracking make the panel report moves with no button held, which the
    // hover cell needs.
    panel_->setAttribute(Qt::WA_Hover);
    panel_->setMouseTracking(true);
    panel_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    scrollBar = new QScrollBar(Qt::Vertical, this);
    scrollBar->setObjectName("verticalScrollBar");
    scrollBar->setInvertedControls(true);
    scrollBar->setInvertedAppearance(false);
    scrollBar->setMaximum(0);
    row->addWidget(panel_);
    row->addWidget(scrollBar);
    grid->addLayout(row, 1, 0, 1, 4);
    decrButton = new QToolButton(this);
    decrButton->setObjectName("colDecrToolButton");
    decrButton->setText("-");
    sizeLabel = new QLabel(tr("Size: 1"), this);
    sizeLabel->setObjectName("colSizeLabel");
    incrButton = new QToolButton(this);
    incrButton->setObjectName("colIncrToolButton");
    incrButton->setText("+");
    lineEdit_ = new QLineEdit(this);
    lineEdit_->setObjectName("lineEdit");
    grid->addWidget(decrButton, 2, 0);
    grid->addWidget(sizeLabel, 2, 1);
    grid->addWidget(incrButton, 2, 2);
    grid->addWidget(lineEdit_, 2, 3);
    connect(incrButton, &QToolButton::clicked, this, &VisualizedInstrumentMacroEditor::on_colIncrToolButton_clicked);
    connect(decrButton, &QToolButton::clicked, this, &VisualizedInstrumentMacroEditor::on_colDecrToolButton_clicked);
    connect(scrollBar, &QScrollBar::valueChanged, this,
            &VisualizedInstrumentMacroEditor::on_verticalScrollBar_valueChanged);
    connect(lineEdit_, &QLineEdit::editingFinished, this,
            &VisualizedInstrumentMacroEditor::on_lineEdit_editingFinished);

    // Texts are drawn at 10 points but placed with the metrics of the application's font.
    const QFontMetrics metrics(QApplication::font());
    textFont = QApplication::font();
    textFont.setPointSize(10);
    charWidth = metrics.horizontalAdvance('0');
    charHeight = metrics.height();
    charAscent = metrics.ascent();
    charLeading = metrics.leading();
    updateLabelWidth();
    scrollBar->setVisible(false);
    // Installed after the font metrics are set, because the resize handler needs charHeight to
    // place the strips.
    panel_->installEventFilter(this);
}

VisualizedInstrumentMacroEditor::~VisualizedInstrumentMacroEditor()
{
    // Hiding the window on destruction takes the focus from the line edit, which would
    // read its text back into a half-destroyed editor.
    lineEdit_->disconnect(this);
}

// ---- Setup ----

void VisualizedInstrumentMacroEditor::setColorPalette(std::shared_ptr<ColorPalette> palette)
{
    colorPalette = std::move(palette);
    // The cached line holds the odd-column colour of the old palette.
    stripeLine = QPixmap();
}

void VisualizedInstrumentMacroEditor::setMaximumDisplayedRowCount(int count)
{
    maxDispRowCnt = count;
    updateScrollBar();
    updateRowHeights();
}

void VisualizedInstrumentMacroEditor::addRow(const QString& label, bool fitLabelWidth)
{
    // The view jumps back to the lowest rows with each added row, as updateScrollBar sets upperRow
    // afresh. With fitLabelWidth false the caller has to call updateLabelWidth once the rows are
    // in.
    labels.push_back(label);
    updateScrollBar();
    if (fitLabelWidth) updateLabelWidth();
    updateRowHeights();
}

void VisualizedInstrumentMacroEditor::updateLabelWidth()
{
    const QFontMetrics metrics(QApplication::font());
    // The label column must hold the caption of the release strip even when the row labels are
    // shorter or blank. The columns start at its right edge, so their widths are worked out again
    // afterwards.
    int width = metrics.horizontalAdvance(tr("Release") + " ");
    for (const QString& label : labels)
        width = std::max(width, metrics.horizontalAdvance(label + " "));
    labelWidth_ = width;
    updateColumnWidths();
}

void VisualizedInstrumentMacroEditor::setUpperRow(int row)
{
    upperRow = row;
    panel_->update();
    // Without the blocker the bar's signal would set upperRow a second time, from the position of
    // the bar.
    const QSignalBlocker blocker(scrollBar);
    scrollBar->setValue(macro_scroll::barValueForUpperRow(scrollBar->maximum(), getRowCountShown(), row));
}

void VisualizedInstrumentMacroEditor::setDefaultRow(int row) { defaultRow = row; }

void VisualizedInstrumentMacroEditor::setLabelsOmitted(bool omitted)
{
    labelsOmitted_ = omitted;
    panel_->update();
}

// Shifts the numbers in the text line but not the stored rows: with an offset of -12, row 15 is
// written as 3.
void VisualizedInstrumentMacroEditor::setValueOffset(int offset) { valueOffset = offset; }
void VisualizedInstrumentMacroEditor::setPermittedReleaseTypes(int mask) { permittedReleaseTypes_ = mask; }
void VisualizedInstrumentMacroEditor::setMultipleReleaseState(bool enabled) { multipleRelease = enabled; }

void VisualizedInstrumentMacroEditor::setSequenceType(int type)
{
    seqType = type;
    updateLabels();
    updateText();
}

void VisualizedInstrumentMacroEditor::setRowLabel(int row, const QString& label)
{
    checkIndex(row, labels.size());
    labels[row] = label;
    updateLabelWidth();
    panel_->update();
}

void VisualizedInstrumentMacroEditor::clearRowLabelTexts()
{
    for (QString& label : labels)
        label.clear();
    updateLabelWidth();
    panel_->update();
}

void VisualizedInstrumentMacroEditor::clearRows()
{
    // The scroll range, upperRow and the row heights are set again by the next addRow, so new rows
    // should follow at once.
    labels.clear();
    updateLabelWidth();
}

int VisualizedInstrumentMacroEditor::getRowCountShown() const
{
    return std::min(static_cast<int>(labels.size()), maxDispRowCnt);
}

// ---- Sequence ----

void VisualizedInstrumentMacroEditor::clearData()
{
    // Sends no signal, unlike removeSequenceData. The column geometry is emptied along with the
    // sequence so that the two agree.
    seq = MacroSequence();
    colWidths.clear();
    colLefts.clear();
    stripeLine = QPixmap();
    updateText();
}

void VisualizedInstrumentMacroEditor::addSequenceData(int row, const QString& text, int subdata)
{
    seq.columns.push_back({row, subdata, text});
    updateColumnWidths();
    panel_->update();
    sizeLabel->setText(tr("Size: %1").arg(seq.length()));
    updateText();
    // Comes last, so a listener that reads the column back finds it stored. The index is that of
    // the new column: the third column is reported as 2.
    emit sequenceDataAdded(row, seq.length() - 1);
}

void VisualizedInstrumentMacroEditor::removeSequenceData()
{
    // A sequence keeps its last column: at length 1 the minus button does nothing and no signal is
    // sent.
    if (seq.length() < 2) return;
    seq.truncate(seq.length() - 1);
    updateColumnWidths();
    panel_->update();
    sizeLabel->setText(tr("Size: %1").arg(seq.length()));
    updateText();
    emit sequenceDataRemoved();
}

void VisualizedInstrumentMacroEditor::setSequenceData(int row, int col, const QString& text, int subdata)
{
    checkIndex(col, seq.length());
    seq.columns[static_cast<std::size_t>(col)] = {row, subdata, text};
    panel_->update();
    updateText();
    emit sequenceDataChanged(row, col);
}

void VisualizedInstrumentMacroEditor::setTextAt(int col, const QString& text)
{
    checkIndex(col, seq.length());
    seq.columns[static_cast<std::size_t>(col)].text = text;
}

void VisualizedInstrumentMacroEditor::setSubdataAt(int col, int subdata)
{
    checkIndex(col, seq.length());
    seq.columns[static_cast<std::size_t>(col)].subdata = subdata;
    updateText();
}

int VisualizedInstrumentMacroEditor::getSequenceLength() const { return seq.length(); }

int VisualizedInstrumentMacroEditor::getSequenceAt(int col) const
{
    checkIndex(col, seq.length());
    return seq.columns[static_cast<std::size_t>(col)].row;
}

int VisualizedInstrumentMacroEditor::getSequenceSubdataAt(int col) const
{
    checkIndex(col, seq.length());
    return seq.columns[static_cast<std::size_t>(col)].subdata;
}

void VisualizedInstrumentMacroEditor::addLoop(int begin, int end, int times)
{
    seq.insertLoop({begin, end, times});
    updateText();
    emit loopAdded(InstrumentSequenceLoop(begin, end, times));
}

int VisualizedInstrumentMacroEditor::findLoopIndex(int col) const { return seq.findLoopIndex(col); }

void VisualizedInstrumentMacroEditor::setRelease(const InstrumentSequenceRelease& release)
{
    // Sends no releaseChanged; that signal is kept for strip clicks, drags and typed text.
    seq.release = release;
    updateText();
}

// ---- Virtual hooks ----

int VisualizedInstrumentMacroEditor::valueForClick(int /*col*/, int displayRow) { return upperRow - displayRow; }

QString VisualizedInstrumentMacroEditor::convertDataToText(const SequenceData& entry)
{
    return QString::number(entry.row + valueOffset);
}

// This is the number of values a cell may take, which a subclass can set apart from its labels:
// the tone/noise editor has 34 labels but 66 values.
int VisualizedInstrumentMacroEditor::getRowCount() const { return static_cast<int>(labels.size()); }

bool VisualizedInstrumentMacroEditor::interpretToken(QString& text, int& count, std::vector<SequenceData>& values)
{
    return readMacroNumber(text, count, values, getRowCount(), valueOffset);
}

// ---- Geometry ----

void VisualizedInstrumentMacroEditor::updateScrollBar()
{
    const int rows = static_cast<int>(labels.size());
    // Blocked because setMaximum and setValue could otherwise call the handler, which writes
    // upperRow too.
    const QSignalBlocker blocker(scrollBar);
    if (rows > maxDispRowCnt) {
        scrollBar->setVisible(true);
        // The bar at its maximum shows the lowest rows. With 24 rows and room for 16 the maximum
        // is 8 and upperRow is 15, so rows 15 to 0 are in view.
        scrollBar->setMaximum(rows - maxDispRowCnt);
        scrollBar->setValue(scrollBar->maximum());
        upperRow = maxDispRowCnt - 1;
    } else {
        upperRow = rows - 1;
        scrollBar->setVisible(false);
        scrollBar->setMaximum(0);
    }
    panel_->update();
}

void VisualizedInstrumentMacroEditor::updateRowHeights()
{
    // Two text lines at the bottom are left for the loop and release strips.
    rowHeights = macro_scroll::shareLengths(panel_->height() - 2 * charHeight, getRowCountShown());
    rowTops = runningStarts(rowHeights, 0);
}

void VisualizedInstrumentMacroEditor::updateColumnWidths()
{
    colWidths = macro_scroll::shareLengths(panel_->width() - labelWidth_, seq.length());
    colLefts = runningStarts(colWidths, labelWidth_);
    stripeLine = QPixmap();
}

void VisualizedInstrumentMacroEditor::onPanelResized()
{
    updateRowHeights();
    updateColumnWidths();
    // The strips are stacked from the bottom: a panel 300 high with charHeight 15 puts the release
    // strip at 285 and the loop strip at 270, and the field fills the 270 pixels above, the same
    // height updateRowHeights shares out.
    releaseTop = panel_->height() - charHeight;
    loopTop = releaseTop - charHeight;
    fieldHeight_ = loopTop;
    releaseBaseline = releaseTop + charAscent + charLeading / 2;
    loopBaseline = releaseBaseline - charHeight;
    pixmap = QPixmap(panel_->size());
}

int VisualizedInstrumentMacroEditor::baseline(int displayRow) const
{
    // Places the text at the bottom of the row: a row from 0 to 20 with charHeight 15, ascent 12
    // and no leading gives 17, which leaves 3 for descenders.
    return rowTop(displayRow) + rowHeight(displayRow) + charAscent - charHeight + charLeading / 2;
}

QRect VisualizedInstrumentMacroEditor::cellRect(int col, int displayRow) const
{
    return QRect(columnX(col), rowTop(displayRow), columnWidth(col), rowHeight(displayRow));
}

QRect VisualizedInstrumentMacroEditor::loopStripRect(int col) const
{
    return QRect(columnX(col), loopTop, columnWidth(col), charHeight);
}

QRect VisualizedInstrumentMacroEditor::releaseStripRect(int col) const
{
    return QRect(columnX(col), releaseTop, columnWidth(col), charHeight);
}

// ---- Painting ----

void VisualizedInstrumentMacroEditor::paintPanel(const QRect& exposed)
{
    // The pixmap stays null until the first resize, and without a palette there are no colours to
    // draw with.
    if (!colorPalette || pixmap.isNull()) return;
    pixmap.fill(Qt::black);
    {
        QPainter painter(&pixmap);
        painter.setFont(textFont);
        // painter_ points to a local of this block, so the draw methods must not be called from
        // elsewhere. The block also ends the painter before the pixmap is copied to the panel.
        painter_ = &painter;
        drawField();
        drawLoopStrip();
        drawReleaseStrip();
        drawBorder();
        if (!isEnabled()) painter.fillRect(pixmap.rect(), colorPalette->instSeqMask);
        painter_ = nullptr;
    }
    QPainter panelPainter(panel_);
    panelPainter.drawPixmap(exposed, pixmap, exposed);
}

void VisualizedInstrumentMacroEditor::drawOddColumnStripes(int height)
{
    // The stripes are drawn from one line of them repeated downwards: tall translucent
    // fills, one per stripe, cost the raster engine far more than their pixels.
    if (stripeLine.isNull()) {
        // An image of width 0 could not be painted on, hence the minimum of 1.
        QImage line(std::max(1, panel_->width()), 1, QImage::Format_ARGB32_Premultiplied);
        line.fill(Qt::transparent);
        QPainter linePainter(&line);
        for (int i = 1; i < seq.length(); i += 2) {
            linePainter.fillRect(columnX(i), 0, columnWidth(i), 1, colorPalette->instSeqOddColumn);
        }
        linePainter.end();
        stripeLine = QPixmap::fromImage(line);
    }
    painter().drawTiledPixmap(QRect(0, 0, stripeLine.width(), height), stripeLine);
}

void VisualizedInstrumentMacroEditor::drawHoverCell()
{
    // The strips paint their own hover mark; here the indexes must name a real cell, since the
    // sequence may have shrunk under the mouse.
    if (hovCol >= 0 && hovRow >= 0 && hovCol < seq.length() && hovRow < displayedRows()) {
        painter().fillRect(cellRect(hovCol, hovRow), colorPalette->instSeqHoverCell);
    }
}

void VisualizedInstrumentMacroEditor::drawField()
{
    QPainter& p = painter();
    const int n = displayedRows();
    p.setPen(colorPalette->instSeqLabelText);
    // upperRow minus the display row gives the label: with upperRow 15, display row 0 shows label
    // 15 and display row 15 shows label 0. When labels are omitted, the top, middle and bottom
    // ones remain.
    if (labelsOmitted_) {
        if (n > 0) {
            for (int d : {0, n / 2, n - 1})
                p.drawText(1, baseline(d), labels[upperRow - d]);
        }
    } else {
        for (int d = 0; d < n; ++d)
            p.drawText(1, baseline(d), labels[upperRow - d]);
    }
    drawOddColumnStripes(fieldHeight_);
    p.setPen(colorPalette->instSeqCellText);
    for (int i = 0; i < seq.length(); ++i) {
        const SequenceData& cell = seq.columns[static_cast<std::size_t>(i)];
        // Rows outside the view are skipped: with upperRow 15 and n 16 the visible range is 0 to
        // 15, so a cell at 19 needs scrolling to be seen.
        if (cell.row > upperRow || cell.row <= upperRow - n) continue;
        const int d = upperRow - cell.row;
        p.fillRect(cellRect(i, d), colorPalette->instSeqCell);
        if (!cell.text.isEmpty()) p.drawText(columnX(i) + 2, baseline(d), cell.text);
    }
    drawHoverCell();
}

void VisualizedInstrumentMacroEditor::drawLoopStrip()
{
    QPainter& p = painter();
    p.fillRect(0, loopTop, panel_->width(), charHeight, colorPalette->instSeqLoopBack);
    p.setPen(colorPalette->instSeqLoopText);
    p.drawText(1, loopBaseline, tr("Loop"));
    for (const MacroLoop& loop : seq.loops) {
        // The loop's columns side by side: one rectangle from the first to the last.
        const int last = std::min(loop.end, seq.length() - 1);
        if (loop.begin <= last) {
            const int left = columnX(loop.begin);
            p.fillRect(left, loopTop, columnX(last) + columnWidth(last) - left, charHeight, colorPalette->instSeqLoop);
        }
        // A loop may reach past the last column, so its start mark and its end mark are tested
        // apart.
        if (loop.begin < seq.length()) {
            const QRect first = loopStripRect(loop.begin);
            p.fillRect(first.x(), loopTop, 2, charHeight, colorPalette->instSeqLoopEdge);
            const QString times = loop.times == 1 ? QString() : QString::number(loop.times);
            p.drawText(first.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, tr("Loop %1").arg(times));
        }
        if (loop.end < seq.length()) {
            const QRect endRect = loopStripRect(loop.end);
            // QRect::right is the last pixel inside the rectangle, so starting one before it keeps
            // the two-pixel mark within the column.
            p.fillRect(endRect.right() - 1, loopTop, 2, charHeight, colorPalette->instSeqLoopEdge);
        }
    }
    if (hovRow == loopStripRow && hovCol >= 0 && hovCol < seq.length()) {
        p.fillRect(loopStripRect(hovCol), colorPalette->instSeqHoverCell);
    }
}

void VisualizedInstrumentMacroEditor::drawReleaseStrip()
{
    // Indexed by the release type, so the order must follow that enumeration. Type 0 has an empty
    // name, and a type outside the list draws none.
    static const QStringList typeNames = {"", tr("Fixed"), tr("Absolute"), tr("Relative")};
    QPainter& p = painter();
    p.fillRect(0, releaseTop, panel_->width(), charHeight, colorPalette->instSeqReleaseBack);
    p.setPen(colorPalette->instSeqReleaseText);
    p.drawText(1, releaseBaseline, tr("Release"));
    const int begin = seq.release.getBegin();
    if (begin >= 0 && begin < seq.length()) {
        const int x = columnX(begin);
        // The release has a start but no end: it covers the strip up to the right edge.
        p.fillRect(x, releaseTop, panel_->width() - x, charHeight, colorPalette->instSeqRelease);
        p.fillRect(x, releaseTop, 2, charHeight, colorPalette->instSeqReleaseEdge);
        const int type = seq.release.getType();
        if (type >= 0 && type < typeNames.size()) p.drawText(x + 2, releaseBaseline, typeNames[type]);
    }
    if (hovRow == releaseStripRow && hovCol >= 0 && hovCol < seq.length()) {
        p.fillRect(releaseStripRect(hovCol), colorPalette->instSeqHoverCell);
    }
}

void VisualizedInstrumentMacroEditor::drawBorder()
{
    QPainter& p = painter();
    p.setPen(colorPalette->instSeqBorder);
    p.drawLine(labelWidth_, 0, labelWidth_, panel_->height());
    for (int d = 1; d < displayedRows(); ++d)
        p.drawLine(labelWidth_, rowTop(d), panel_->width(), rowTop(d));
}

// ---- Events ----

bool VisualizedInstrumentMacroEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != panel_) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    // Qt sends a double click in place of the second press, so without this case the second of two
    // quick clicks would be lost.
    case QEvent::MouseButtonDblClick:
        if (isEnabled()) pressPanel(static_cast<QMouseEvent*>(event));
        return false;
    case QEvent::MouseButtonRelease:
        if (isEnabled()) releasePanel(static_cast<QMouseEvent*>(event));
        return false;
    case QEvent::MouseMove:
        // Hover is followed in a disabled editor too; editing is not. Returning true ends the
        // event here.
        trackHover(static_cast<QMouseEvent*>(event)->position());
        if (isEnabled()) dragPanel();
        return true;
    case QEvent::HoverMove:
        trackHover(static_cast<QHoverEvent*>(event)->position());
        return false;
    case QEvent::Leave:
        hovCol = noCell;
        hovRow = noCell;
        panel_->update();
        return false;
    case QEvent::Paint:
        paintPanel(static_cast<QPaintEvent*>(event)->rect());
        return false;
    case QEvent::Resize:
        onPanelResized();
        return false;
    case QEvent::Wheel: {
        if (seq.length() == 0) return false;
        // The view is moved here, and the guard makes the scroll bar's handler return at once when
        // setValue signals the change.
        EventGuard guard(scrolling);
        const int rows = static_cast<int>(labels.size());
        const int value = macro_scroll::wheelBarValue(
            scrollBar->value(), static_cast<QWheelEvent*>(event)->angleDelta().y(), rows, maxDispRowCnt);
        upperRow = macro_scroll::upperRowForBarValue(scrollBar->maximum(), getRowCountShown(), value);
        panel_->update();
        scrollBar->setValue(value);
        return false;
    }
    default:
        return false;
    }
}

void VisualizedInstrumentMacroEditor::trackHover(const QPointF& pos)
{
    if (seq.length() == 0) return;
    const int x = static_cast<int>(std::lround(pos.x()));
    const int y = static_cast<int>(std::lround(pos.y()));
    const int oldCol = hovCol;
    const int oldRow = hovRow;
    if (x < labelWidth_) {
        hovCol = labelColumn;
    } else {
        int found = -1;
        for (std::size_t i = 0; i < colLefts.size(); ++i) {
            // Takes the first column whose right edge lies beyond x: with columns from 50 to 70
            // and 70 to 90, x 69 finds column 0 and x 70 finds column 1.
            if (colLefts[i] + colWidths[i] > x) {
                found = static_cast<int>(i);
                break;
            }
        }
        // Right of the last column the former hover column stays, so a drag that slips over the
        // edge goes on with it; it is dropped if that column no longer exists.
        if (found >= 0) {
            hovCol = found;
        } else if (hovCol >= seq.length()) {
            hovCol = noCell;
        }
    }
    if (y > releaseTop) {
        hovRow = releaseStripRow;
    } else if (y > loopTop) {
        hovRow = loopStripRow;
    } else {
        for (int d = 0; d < displayedRows(); ++d) {
            if (rowTop(d) + rowHeight(d) > y) {
                hovRow = d;
                break;
            }
        }
    }
    if (hovCol != oldCol || hovRow != oldRow) panel_->update();
}

void VisualizedInstrumentMacroEditor::grabEdges(int x)
{
    if (hovRow == loopStripRow) {
        // The search runs on after a hit, so the later column wins. Where one loop ends at column
        // 0 and another begins at column 1, a press on the border takes the begin edge of the
        // second.
        for (int i = 0; i < seq.length(); ++i) {
            const int left = columnX(i);
            const int right = left + columnWidth(i);
            int found = -1;
            bool begin = false;
            if (std::abs(x - left) <= edgeReach) {
                found = seq.loopWithEdgeAt(i, true);
                begin = true;
            } else if (std::abs(x - right) <= edgeReach) {
                found = seq.loopWithEdgeAt(i, false);
            }
            if (found >= 0) {
                grabLoop = found;
                grabBegin = begin;
            }
        }
    } else if (hovRow == releaseStripRow) {
        const int begin = seq.release.getBegin();
        if (seq.release.getType() != NO_RELEASE && begin >= 0 && begin < seq.length() &&
            std::abs(x - columnX(begin)) <= edgeReach) {
            grabRelease = true;
        }
    }
}

void VisualizedInstrumentMacroEditor::applyLoopEdit(const MacroLoopEdit& edit)
{
    if (edit.kind == MacroLoopEdit::NONE) return;
    // The text is written before the signal, so listeners find text and sequence in step. A change
    // or removal names the loop by its former begin and end.
    updateText();
    switch (edit.kind) {
    case MacroLoopEdit::ADDED:
        emit loopAdded(edit.loop.toLoop());
        break;
    case MacroLoopEdit::CHANGED:
        emit loopChanged(edit.prevBegin, edit.prevEnd, edit.loop.toLoop());
        break;
    case MacroLoopEdit::REMOVED:
        emit loopRemoved(edit.prevBegin, edit.prevEnd);
        break;
    default:
        break;
    }
}

void VisualizedInstrumentMacroEditor::pressPanel(QMouseEvent* event)
{
    if (seq.length() == 0) return;
    trackHover(event->position());
    pressCol = hovCol;
    pressRow = hovRow;
    const bool left = event->button() == Qt::LeftButton;
    const bool right = event->button() == Qt::RightButton;
    // Done before the column test, because a press up to 3 pixels left of the first column counts
    // as on the labels but may still grab an edge there.
    if (left) grabEdges(static_cast<int>(std::lround(event->position().x())));
    if (pressCol < 0 || pressCol >= seq.length()) return;

    if (pressRow == loopStripRow) {
        // A grabbed edge waits for the button to be let go; otherwise the click edits the loops at
        // once.
        if (grabLoop < 0 && (left || right)) applyLoopEdit(seq.clickLoopStrip(pressCol, left));
    } else if (pressRow == releaseStripRow) {
        if (!grabRelease && (left || right) && seq.clickReleaseStrip(pressCol, left, multipleRelease)) {
            updateText();
            emit releaseChanged(seq.release);
        }
    } else if (pressRow >= 0) {
        setSequenceData(valueForClick(pressCol, pressRow), pressCol);
        dragCol = hovCol;
        dragRow = hovRow;
    }
    panel_->update();
}

void VisualizedInstrumentMacroEditor::dragPanel()
{
    // A drag writes cells just when it began on one, so pulling a loop or release edge over the
    // field leaves the values alone.
    if (seq.length() == 0 || pressRow < 0 || pressCol < 0) return;
    if (hovRow < 0 || hovCol < 0 || hovCol >= seq.length()) return;
    // One write per cell entered. This matters where valueForClick toggles, as on the tone switch:
    // a second write in the same cell would undo the first.
    if (hovCol == dragCol && hovRow == dragRow) return;
    dragCol = hovCol;
    dragRow = hovRow;
    setSequenceData(valueForClick(hovCol, hovRow), hovCol);
}

void VisualizedInstrumentMacroEditor::releasePanel(QMouseEvent* event)
{
    if (seq.length() == 0) return;
    trackHover(event->position());
    const bool left = event->button() == Qt::LeftButton;
    // A drop beyond the last column leaves the edge where it was.
    const int drop = hovCol < seq.length() ? hovCol : -1;
    if (grabLoop >= 0) {
        if (left && drop >= 0) applyLoopEdit(seq.moveLoopEdge(grabLoop, grabBegin, drop));
    } else if (grabRelease && left && drop >= 0) {
        seq.release.setBegin(drop);
        updateText();
        emit releaseChanged(seq.release);
    }
    // Cleared after a failed drop as well, so that the next press starts without a held edge.
    pressCol = pressRow = dragCol = dragRow = noCell;
    grabLoop = -1;
    grabBegin = grabRelease = false;
    panel_->update();
}

// ---- Buttons, scroll bar, text ----

void VisualizedInstrumentMacroEditor::on_colIncrToolButton_clicked() { addSequenceData(defaultRow, "", -1); }

void VisualizedInstrumentMacroEditor::on_colDecrToolButton_clicked() { removeSequenceData(); }

void VisualizedInstrumentMacroEditor::on_verticalScrollBar_valueChanged(int value)
{
    if (scrolling) return;
    upperRow = macro_scroll::upperRowForBarValue(scrollBar->maximum(), getRowCountShown(), value);
    panel_->update();
}

void VisualizedInstrumentMacroEditor::on_lineEdit_editingFinished()
{
    // Focus leaving an untouched line also finishes editing; rereading it would rebuild
    // the whole sequence (and restart what plays it) for nothing.
    if (!lineEdit_->isModified()) return;
    interpretText();
    // Text that could not be read is replaced by the text of the unchanged sequence. setText also
    // clears the modified flag tested above.
    updateText();
}

MacroTokenRules VisualizedInstrumentMacroEditor::tokenRules()
{
    // Built for each use, so the rules carry the present settings. Writing and reading go through
    // the virtual methods, which lets a subclass bring its own tokens.
    MacroTokenRules rules;
    rules.write = [this](const SequenceData& entry) { return convertDataToText(entry); };
    rules.read = [this](QString& text, int& count, std::vector<SequenceData>& values) {
        return interpretToken(text, count, values);
    };
    rules.rowCount = getRowCount();
    rules.rangeOffset = rangeOffset();
    rules.permittedReleaseTypes = permittedReleaseTypes_;
    return rules;
}

void VisualizedInstrumentMacroEditor::updateText()
{
    if (seq.length() == 0) return;
    lineEdit_->setText(writeMacroText(seq, tokenRules()));
}

void VisualizedInstrumentMacroEditor::interpretText()
{
    if (seq.length() == 0) return;
    const std::optional<MacroTextReading> reading = readMacroText(lineEdit_->text(), tokenRules());
    // Nothing has been touched yet, so a text with an error leaves the sequence whole.
    if (!reading) return;

    // A column whose value did not change keeps its text and sub-data.
    const std::vector<SequenceData> before = seq.columns;
    const auto kept = [&](std::size_t i, const SequenceData& value) {
        return i < before.size() && before[i].row == value.row ? before[i] : value;
    };
    // Listeners follow by small steps: from 4 columns to 6 they get three removals, one change and
    // five additions. Column 0 is overwritten, as removeSequenceData stops at one column.
    while (seq.length() >= 2)
        removeSequenceData();
    const SequenceData first = kept(0, reading->values.front());
    setSequenceData(first.row, 0, first.text, first.subdata);
    for (std::size_t i = 1; i < reading->values.size(); ++i) {
        const SequenceData value = kept(i, reading->values[i]);
        addSequenceData(value.row, value.text, value.subdata);
    }
    seq.loops = reading->loops;
    // The loops are announced afresh rather than compared with the old ones: a clear comes first
    // and then the new loops one by one.
    emit loopCleared();
    for (auto it = reading->closedLoops.rbegin(); it != reading->closedLoops.rend(); ++it) {
        emit loopAdded(it->toLoop());
    }
    seq.release = reading->release;
    emit releaseChanged(seq.release);
    panel_->update();
}
