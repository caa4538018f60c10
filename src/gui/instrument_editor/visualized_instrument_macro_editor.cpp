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
    panel_->setAttribute(Qt::WA_Hover);
    panel_->setMouseTracking(true);
    panel_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    scrollBar_ = new QScrollBar(Qt::Vertical, this);
    scrollBar_->setObjectName("verticalScrollBar");
    scrollBar_->setInvertedControls(true);
    scrollBar_->setInvertedAppearance(false);
    scrollBar_->setMaximum(0);
    row->addWidget(panel_);
    row->addWidget(scrollBar_);
    grid->addLayout(row, 1, 0, 1, 4);
    decrButton_ = new QToolButton(this);
    decrButton_->setObjectName("colDecrToolButton");
    decrButton_->setText("-");
    sizeLabel_ = new QLabel(tr("Size: 1"), this);
    sizeLabel_->setObjectName("colSizeLabel");
    incrButton_ = new QToolButton(this);
    incrButton_->setObjectName("colIncrToolButton");
    incrButton_->setText("+");
    lineEdit_ = new QLineEdit(this);
    lineEdit_->setObjectName("lineEdit");
    grid->addWidget(decrButton_, 2, 0);
    grid->addWidget(sizeLabel_, 2, 1);
    grid->addWidget(incrButton_, 2, 2);
    grid->addWidget(lineEdit_, 2, 3);
    connect(incrButton_, &QToolButton::clicked, this, &VisualizedInstrumentMacroEditor::on_colIncrToolButton_clicked);
    connect(decrButton_, &QToolButton::clicked, this, &VisualizedInstrumentMacroEditor::on_colDecrToolButton_clicked);
    connect(scrollBar_, &QScrollBar::valueChanged, this,
            &VisualizedInstrumentMacroEditor::on_verticalScrollBar_valueChanged);
    connect(lineEdit_, &QLineEdit::editingFinished, this,
            &VisualizedInstrumentMacroEditor::on_lineEdit_editingFinished);

    // Texts are drawn at 10 points but placed with the metrics of the application's font.
    const QFontMetrics metrics(QApplication::font());
    font_ = QApplication::font();
    font_.setPointSize(10);
    charWidth_ = metrics.horizontalAdvance('0');
    charHeight_ = metrics.height();
    charAscent_ = metrics.ascent();
    charLeading_ = metrics.leading();
    updateLabelWidth();
    scrollBar_->setVisible(false);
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
    palette_ = std::move(palette);
    stripeLine_ = QPixmap();
}

void VisualizedInstrumentMacroEditor::setMaximumDisplayedRowCount(int count)
{
    maxDispRowCnt_ = count;
    updateScrollBar();
    updateRowHeights();
}

void VisualizedInstrumentMacroEditor::addRow(const QString& label, bool fitLabelWidth)
{
    labels_.push_back(label);
    updateScrollBar();
    if (fitLabelWidth) updateLabelWidth();
    updateRowHeights();
}

void VisualizedInstrumentMacroEditor::updateLabelWidth()
{
    const QFontMetrics metrics(QApplication::font());
    int width = metrics.horizontalAdvance(tr("Release") + " ");
    for (const QString& label : labels_)
        width = std::max(width, metrics.horizontalAdvance(label + " "));
    labelWidth_ = width;
    updateColumnWidths();
}

void VisualizedInstrumentMacroEditor::setUpperRow(int row)
{
    upperRow_ = row;
    panel_->update();
    const QSignalBlocker blocker(scrollBar_);
    scrollBar_->setValue(macro_scroll::barValueForUpperRow(scrollBar_->maximum(), getRowCountShown(), row));
}

void VisualizedInstrumentMacroEditor::setDefaultRow(int row) { defaultRow_ = row; }

void VisualizedInstrumentMacroEditor::setLabelsOmitted(bool omitted)
{
    labelsOmitted_ = omitted;
    panel_->update();
}

void VisualizedInstrumentMacroEditor::setValueOffset(int offset) { valueOffset_ = offset; }
void VisualizedInstrumentMacroEditor::setPermittedReleaseTypes(int mask) { permittedReleaseTypes_ = mask; }
void VisualizedInstrumentMacroEditor::setMultipleReleaseState(bool enabled) { multipleRelease_ = enabled; }

void VisualizedInstrumentMacroEditor::setSequenceType(int type)
{
    seqType_ = type;
    updateLabels();
    updateText();
}

void VisualizedInstrumentMacroEditor::setRowLabel(int row, const QString& label)
{
    checkIndex(row, labels_.size());
    labels_[row] = label;
    updateLabelWidth();
    panel_->update();
}

void VisualizedInstrumentMacroEditor::clearRowLabelTexts()
{
    for (QString& label : labels_)
        label.clear();
    updateLabelWidth();
    panel_->update();
}

void VisualizedInstrumentMacroEditor::clearRows()
{
    labels_.clear();
    updateLabelWidth();
}

int VisualizedInstrumentMacroEditor::getRowCountShown() const
{
    return std::min(static_cast<int>(labels_.size()), maxDispRowCnt_);
}

// ---- Sequence ----

void VisualizedInstrumentMacroEditor::clearData()
{
    seq_ = MacroSequence();
    colWidths_.clear();
    colLefts_.clear();
    stripeLine_ = QPixmap();
    updateText();
}

void VisualizedInstrumentMacroEditor::addSequenceData(int row, const QString& text, int subdata)
{
    seq_.columns.push_back({row, subdata, text});
    updateColumnWidths();
    panel_->update();
    sizeLabel_->setText(tr("Size: %1").arg(seq_.length()));
    updateText();
    emit sequenceDataAdded(row, seq_.length() - 1);
}

void VisualizedInstrumentMacroEditor::removeSequenceData()
{
    if (seq_.length() < 2) return;
    seq_.truncate(seq_.length() - 1);
    updateColumnWidths();
    panel_->update();
    sizeLabel_->setText(tr("Size: %1").arg(seq_.length()));
    updateText();
    emit sequenceDataRemoved();
}

void VisualizedInstrumentMacroEditor::setSequenceData(int row, int col, const QString& text, int subdata)
{
    checkIndex(col, seq_.length());
    seq_.columns[static_cast<std::size_t>(col)] = {row, subdata, text};
    panel_->update();
    updateText();
    emit sequenceDataChanged(row, col);
}

void VisualizedInstrumentMacroEditor::setTextAt(int col, const QString& text)
{
    checkIndex(col, seq_.length());
    seq_.columns[static_cast<std::size_t>(col)].text = text;
}

void VisualizedInstrumentMacroEditor::setSubdataAt(int col, int subdata)
{
    checkIndex(col, seq_.length());
    seq_.columns[static_cast<std::size_t>(col)].subdata = subdata;
    updateText();
}

int VisualizedInstrumentMacroEditor::getSequenceLength() const { return seq_.length(); }

int VisualizedInstrumentMacroEditor::getSequenceAt(int col) const
{
    checkIndex(col, seq_.length());
    return seq_.columns[static_cast<std::size_t>(col)].row;
}

int VisualizedInstrumentMacroEditor::getSequenceSubdataAt(int col) const
{
    checkIndex(col, seq_.length());
    return seq_.columns[static_cast<std::size_t>(col)].subdata;
}

void VisualizedInstrumentMacroEditor::addLoop(int begin, int end, int times)
{
    seq_.insertLoop({begin, end, times});
    updateText();
    emit loopAdded(InstrumentSequenceLoop(begin, end, times));
}

int VisualizedInstrumentMacroEditor::findLoopIndex(int col) const { return seq_.findLoopIndex(col); }

void VisualizedInstrumentMacroEditor::setRelease(const InstrumentSequenceRelease& release)
{
    seq_.release = release;
    updateText();
}

// ---- Virtual hooks ----

int VisualizedInstrumentMacroEditor::valueForClick(int /*col*/, int displayRow) { return upperRow_ - displayRow; }

QString VisualizedInstrumentMacroEditor::convertDataToText(const SequenceData& data)
{
    return QString::number(data.row + valueOffset_);
}

int VisualizedInstrumentMacroEditor::getRowCount() const { return static_cast<int>(labels_.size()); }

bool VisualizedInstrumentMacroEditor::interpretToken(QString& text, int& count, std::vector<SequenceData>& seq)
{
    return readMacroNumber(text, count, seq, getRowCount(), valueOffset_);
}

// ---- Geometry ----

void VisualizedInstrumentMacroEditor::updateScrollBar()
{
    const int rows = static_cast<int>(labels_.size());
    const QSignalBlocker blocker(scrollBar_);
    if (rows > maxDispRowCnt_) {
        scrollBar_->setVisible(true);
        scrollBar_->setMaximum(rows - maxDispRowCnt_);
        scrollBar_->setValue(scrollBar_->maximum());
        upperRow_ = maxDispRowCnt_ - 1;
    } else {
        upperRow_ = rows - 1;
        scrollBar_->setVisible(false);
        scrollBar_->setMaximum(0);
    }
    panel_->update();
}

void VisualizedInstrumentMacroEditor::updateRowHeights()
{
    rowHeights_ = macro_scroll::shareLengths(panel_->height() - 2 * charHeight_, getRowCountShown());
    rowTops_ = runningStarts(rowHeights_, 0);
}

void VisualizedInstrumentMacroEditor::updateColumnWidths()
{
    colWidths_ = macro_scroll::shareLengths(panel_->width() - labelWidth_, seq_.length());
    colLefts_ = runningStarts(colWidths_, labelWidth_);
    stripeLine_ = QPixmap();
}

void VisualizedInstrumentMacroEditor::onPanelResized()
{
    updateRowHeights();
    updateColumnWidths();
    releaseTop_ = panel_->height() - charHeight_;
    loopTop_ = releaseTop_ - charHeight_;
    fieldHeight_ = loopTop_;
    releaseBaseline_ = releaseTop_ + charAscent_ + charLeading_ / 2;
    loopBaseline_ = releaseBaseline_ - charHeight_;
    pixmap_ = QPixmap(panel_->size());
}

int VisualizedInstrumentMacroEditor::baseline(int displayRow) const
{
    return rowTop(displayRow) + rowHeight(displayRow) + charAscent_ - charHeight_ + charLeading_ / 2;
}

QRect VisualizedInstrumentMacroEditor::cellRect(int col, int displayRow) const
{
    return QRect(columnX(col), rowTop(displayRow), columnWidth(col), rowHeight(displayRow));
}

QRect VisualizedInstrumentMacroEditor::loopStripRect(int col) const
{
    return QRect(columnX(col), loopTop_, columnWidth(col), charHeight_);
}

QRect VisualizedInstrumentMacroEditor::releaseStripRect(int col) const
{
    return QRect(columnX(col), releaseTop_, columnWidth(col), charHeight_);
}

// ---- Painting ----

void VisualizedInstrumentMacroEditor::paintPanel(const QRect& exposed)
{
    if (!palette_ || pixmap_.isNull()) return;
    pixmap_.fill(Qt::black);
    {
        QPainter painter(&pixmap_);
        painter.setFont(font_);
        painter_ = &painter;
        drawField();
        drawLoopStrip();
        drawReleaseStrip();
        drawBorder();
        if (!isEnabled()) painter.fillRect(pixmap_.rect(), palette_->instSeqMask);
        painter_ = nullptr;
    }
    QPainter panelPainter(panel_);
    panelPainter.drawPixmap(exposed, pixmap_, exposed);
}

void VisualizedInstrumentMacroEditor::drawOddColumnStripes(int height)
{
    // The stripes are drawn from one line of them repeated downwards: tall translucent
    // fills, one per stripe, cost the raster engine far more than their pixels.
    if (stripeLine_.isNull()) {
        QImage line(std::max(1, panel_->width()), 1, QImage::Format_ARGB32_Premultiplied);
        line.fill(Qt::transparent);
        QPainter linePainter(&line);
        for (int i = 1; i < seq_.length(); i += 2) {
            linePainter.fillRect(columnX(i), 0, columnWidth(i), 1, palette_->instSeqOddColumn);
        }
        linePainter.end();
        stripeLine_ = QPixmap::fromImage(line);
    }
    painter().drawTiledPixmap(QRect(0, 0, stripeLine_.width(), height), stripeLine_);
}

void VisualizedInstrumentMacroEditor::drawHoverCell()
{
    if (hovCol_ >= 0 && hovRow_ >= 0 && hovCol_ < seq_.length() && hovRow_ < displayedRows()) {
        painter().fillRect(cellRect(hovCol_, hovRow_), palette_->instSeqHoverCell);
    }
}

void VisualizedInstrumentMacroEditor::drawField()
{
    QPainter& p = painter();
    const int n = displayedRows();
    p.setPen(palette_->instSeqLabelText);
    if (labelsOmitted_) {
        if (n > 0) {
            for (int d : {0, n / 2, n - 1})
                p.drawText(1, baseline(d), labels_[upperRow_ - d]);
        }
    } else {
        for (int d = 0; d < n; ++d)
            p.drawText(1, baseline(d), labels_[upperRow_ - d]);
    }
    drawOddColumnStripes(fieldHeight_);
    p.setPen(palette_->instSeqCellText);
    for (int i = 0; i < seq_.length(); ++i) {
        const SequenceData& data = seq_.columns[static_cast<std::size_t>(i)];
        if (data.row > upperRow_ || data.row <= upperRow_ - n) continue;
        const int d = upperRow_ - data.row;
        p.fillRect(cellRect(i, d), palette_->instSeqCell);
        if (!data.text.isEmpty()) p.drawText(columnX(i) + 2, baseline(d), data.text);
    }
    drawHoverCell();
}

void VisualizedInstrumentMacroEditor::drawLoopStrip()
{
    QPainter& p = painter();
    p.fillRect(0, loopTop_, panel_->width(), charHeight_, palette_->instSeqLoopBack);
    p.setPen(palette_->instSeqLoopText);
    p.drawText(1, loopBaseline_, tr("Loop"));
    for (const MacroLoop& loop : seq_.loops) {
        // The loop's columns side by side: one rectangle from the first to the last.
        const int last = std::min(loop.end, seq_.length() - 1);
        if (loop.begin <= last) {
            const int left = columnX(loop.begin);
            p.fillRect(left, loopTop_, columnX(last) + columnWidth(last) - left, charHeight_, palette_->instSeqLoop);
        }
        if (loop.begin < seq_.length()) {
            const QRect first = loopStripRect(loop.begin);
            p.fillRect(first.x(), loopTop_, 2, charHeight_, palette_->instSeqLoopEdge);
            const QString times = loop.times == 1 ? QString() : QString::number(loop.times);
            p.drawText(first.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, tr("Loop %1").arg(times));
        }
        if (loop.end < seq_.length()) {
            const QRect last = loopStripRect(loop.end);
            p.fillRect(last.right() - 1, loopTop_, 2, charHeight_, palette_->instSeqLoopEdge);
        }
    }
    if (hovRow_ == -2 && hovCol_ >= 0 && hovCol_ < seq_.length()) {
        p.fillRect(loopStripRect(hovCol_), palette_->instSeqHoverCell);
    }
}

void VisualizedInstrumentMacroEditor::drawReleaseStrip()
{
    static const QStringList typeNames = {"", tr("Fixed"), tr("Absolute"), tr("Relative")};
    QPainter& p = painter();
    p.fillRect(0, releaseTop_, panel_->width(), charHeight_, palette_->instSeqReleaseBack);
    p.setPen(palette_->instSeqReleaseText);
    p.drawText(1, releaseBaseline_, tr("Release"));
    const int begin = seq_.release.getBegin();
    if (begin >= 0 && begin < seq_.length()) {
        const int x = columnX(begin);
        p.fillRect(x, releaseTop_, panel_->width() - x, charHeight_, palette_->instSeqRelease);
        p.fillRect(x, releaseTop_, 2, charHeight_, palette_->instSeqReleaseEdge);
        const int type = seq_.release.getType();
        if (type >= 0 && type < typeNames.size()) p.drawText(x + 2, releaseBaseline_, typeNames[type]);
    }
    if (hovRow_ == -3 && hovCol_ >= 0 && hovCol_ < seq_.length()) {
        p.fillRect(releaseStripRect(hovCol_), palette_->instSeqHoverCell);
    }
}

void VisualizedInstrumentMacroEditor::drawBorder()
{
    QPainter& p = painter();
    p.setPen(palette_->instSeqBorder);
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
    case QEvent::MouseButtonDblClick:
        if (isEnabled()) pressPanel(static_cast<QMouseEvent*>(event));
        return false;
    case QEvent::MouseButtonRelease:
        if (isEnabled()) releasePanel(static_cast<QMouseEvent*>(event));
        return false;
    case QEvent::MouseMove:
        trackHover(static_cast<QMouseEvent*>(event)->position());
        if (isEnabled()) dragPanel();
        return true;
    case QEvent::HoverMove:
        trackHover(static_cast<QHoverEvent*>(event)->position());
        return false;
    case QEvent::Leave:
        hovCol_ = -1;
        hovRow_ = -1;
        panel_->update();
        return false;
    case QEvent::Paint:
        paintPanel(static_cast<QPaintEvent*>(event)->rect());
        return false;
    case QEvent::Resize:
        onPanelResized();
        return false;
    case QEvent::Wheel: {
        if (seq_.length() == 0) return false;
        EventGuard guard(scrolling_);
        const int rows = static_cast<int>(labels_.size());
        const int value = macro_scroll::wheelBarValue(
            scrollBar_->value(), static_cast<QWheelEvent*>(event)->angleDelta().y(), rows, maxDispRowCnt_);
        upperRow_ = macro_scroll::upperRowForBarValue(scrollBar_->maximum(), getRowCountShown(), value);
        panel_->update();
        scrollBar_->setValue(value);
        return false;
    }
    default:
        return false;
    }
}

void VisualizedInstrumentMacroEditor::trackHover(const QPointF& pos)
{
    if (seq_.length() == 0) return;
    const int x = static_cast<int>(std::lround(pos.x()));
    const int y = static_cast<int>(std::lround(pos.y()));
    const int oldCol = hovCol_;
    const int oldRow = hovRow_;
    if (x < labelWidth_) {
        hovCol_ = -2;
    } else {
        int found = -1;
        for (std::size_t i = 0; i < colLefts_.size(); ++i) {
            if (colLefts_[i] + colWidths_[i] > x) {
                found = static_cast<int>(i);
                break;
            }
        }
        if (found >= 0) {
            hovCol_ = found;
        } else if (hovCol_ >= seq_.length()) {
            hovCol_ = -1;
        }
    }
    if (y > releaseTop_) {
        hovRow_ = -3;
    } else if (y > loopTop_) {
        hovRow_ = -2;
    } else {
        for (int d = 0; d < displayedRows(); ++d) {
            if (rowTop(d) + rowHeight(d) > y) {
                hovRow_ = d;
                break;
            }
        }
    }
    if (hovCol_ != oldCol || hovRow_ != oldRow) panel_->update();
}

void VisualizedInstrumentMacroEditor::grabEdges(int x)
{
    if (hovRow_ == -2) {
        for (int i = 0; i < seq_.length(); ++i) {
            const int left = columnX(i);
            const int right = left + columnWidth(i);
            int found = -1;
            bool begin = false;
            if (std::abs(x - left) <= edgeReach) {
                found = seq_.loopWithEdgeAt(i, true);
                begin = true;
            } else if (std::abs(x - right) <= edgeReach) {
                found = seq_.loopWithEdgeAt(i, false);
            }
            if (found >= 0) {
                grabLoop_ = found;
                grabBegin_ = begin;
            }
        }
    } else if (hovRow_ == -3) {
        const int begin = seq_.release.getBegin();
        if (seq_.release.getType() != NO_RELEASE && begin >= 0 && begin < seq_.length() &&
            std::abs(x - columnX(begin)) <= edgeReach) {
            grabRelease_ = true;
        }
    }
}

void VisualizedInstrumentMacroEditor::applyLoopEdit(const MacroLoopEdit& edit)
{
    if (edit.kind == MacroLoopEdit::NONE) return;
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
    if (seq_.length() == 0) return;
    trackHover(event->position());
    pressCol_ = hovCol_;
    pressRow_ = hovRow_;
    const bool left = event->button() == Qt::LeftButton;
    const bool right = event->button() == Qt::RightButton;
    if (left) grabEdges(static_cast<int>(std::lround(event->position().x())));
    if (pressCol_ < 0 || pressCol_ >= seq_.length()) return;

    if (pressRow_ == -2) {
        if (grabLoop_ < 0 && (left || right)) applyLoopEdit(seq_.clickLoopStrip(pressCol_, left));
    } else if (pressRow_ == -3) {
        if (!grabRelease_ && (left || right) && seq_.clickReleaseStrip(pressCol_, left, multipleRelease_)) {
            updateText();
            emit releaseChanged(seq_.release);
        }
    } else if (pressRow_ >= 0) {
        setSequenceData(valueForClick(pressCol_, pressRow_), pressCol_);
        dragCol_ = hovCol_;
        dragRow_ = hovRow_;
    }
    panel_->update();
}

void VisualizedInstrumentMacroEditor::dragPanel()
{
    if (seq_.length() == 0 || pressRow_ < 0 || pressCol_ < 0) return;
    if (hovRow_ < 0 || hovCol_ < 0 || hovCol_ >= seq_.length()) return;
    if (hovCol_ == dragCol_ && hovRow_ == dragRow_) return;
    dragCol_ = hovCol_;
    dragRow_ = hovRow_;
    setSequenceData(valueForClick(hovCol_, hovRow_), hovCol_);
}

void VisualizedInstrumentMacroEditor::releasePanel(QMouseEvent* event)
{
    if (seq_.length() == 0) return;
    trackHover(event->position());
    const bool left = event->button() == Qt::LeftButton;
    const int drop = hovCol_ < seq_.length() ? hovCol_ : -1;
    if (grabLoop_ >= 0) {
        if (left && drop >= 0) applyLoopEdit(seq_.moveLoopEdge(grabLoop_, grabBegin_, drop));
    } else if (grabRelease_ && left && drop >= 0) {
        seq_.release.setBegin(drop);
        updateText();
        emit releaseChanged(seq_.release);
    }
    pressCol_ = pressRow_ = dragCol_ = dragRow_ = -1;
    grabLoop_ = -1;
    grabBegin_ = grabRelease_ = false;
    panel_->update();
}

// ---- Buttons, scroll bar, text ----

void VisualizedInstrumentMacroEditor::on_colIncrToolButton_clicked() { addSequenceData(defaultRow_, "", -1); }

void VisualizedInstrumentMacroEditor::on_colDecrToolButton_clicked() { removeSequenceData(); }

void VisualizedInstrumentMacroEditor::on_verticalScrollBar_valueChanged(int value)
{
    if (scrolling_) return;
    upperRow_ = macro_scroll::upperRowForBarValue(scrollBar_->maximum(), getRowCountShown(), value);
    panel_->update();
}

void VisualizedInstrumentMacroEditor::on_lineEdit_editingFinished()
{
    // Focus leaving an untouched line also finishes editing; rereading it would rebuild
    // the whole sequence (and restart what plays it) for nothing.
    if (!lineEdit_->isModified()) return;
    interpretText();
    updateText();
}

MacroTokenRules VisualizedInstrumentMacroEditor::tokenRules()
{
    MacroTokenRules rules;
    rules.write = [this](const SequenceData& data) { return convertDataToText(data); };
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
    if (seq_.length() == 0) return;
    lineEdit_->setText(writeMacroText(seq_, tokenRules()));
}

void VisualizedInstrumentMacroEditor::interpretText()
{
    if (seq_.length() == 0) return;
    const std::optional<MacroTextReading> reading = readMacroText(lineEdit_->text(), tokenRules());
    if (!reading) return;

    // A column whose value did not change keeps its text and sub-data.
    const std::vector<SequenceData> before = seq_.columns;
    const auto kept = [&](std::size_t i, const SequenceData& value) {
        return i < before.size() && before[i].row == value.row ? before[i] : value;
    };
    while (seq_.length() >= 2)
        removeSequenceData();
    const SequenceData first = kept(0, reading->values.front());
    setSequenceData(first.row, 0, first.text, first.subdata);
    for (std::size_t i = 1; i < reading->values.size(); ++i) {
        const SequenceData value = kept(i, reading->values[i]);
        addSequenceData(value.row, value.text, value.subdata);
    }
    seq_.loops = reading->loops;
    emit loopCleared();
    for (auto it = reading->closedLoops.rbegin(); it != reading->closedLoops.rend(); ++it) {
        emit loopAdded(it->toLoop());
    }
    seq_.release = reading->release;
    emit releaseChanged(seq_.release);
    panel_->update();
}
