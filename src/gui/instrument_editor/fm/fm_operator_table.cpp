/*
 * Shows one FM operator as sliders with a drawn envelope, and reports edits as signals. A slider
 * change first redraws the graph and is then emitted, unless isIgnoreEvent is set. The graph is
 * rendered into the pixmap graph_ by repaintGraph(), and the event filter copies it to envFrame
 * whenever that frame paints. DT may be displayed signed, but it enters and leaves through
 * setValue(), the signals and toString() as its raw code. Clipboard actions are only signalled
 * with the operator number or a format index; the receiver does the work.
 */
#include "gui/instrument_editor/fm/fm_operator_table.hpp"
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPaintEvent>
#include <stdexcept>
#include "gui/widgets/event_guard.hpp"
#include "gui/instrument_editor/fm/fm_clipboard_text.hpp"
#include "gui/instrument_editor/fm/fm_detune.hpp"
#include "gui/instrument_editor/fm/fm_envelope_graph.hpp"
#include "gui/widgets/labeled_vertical_slider.hpp"
#include "gui/seams/clipboard_seam.hpp"
#include "settings/color_palette.hpp"

using Param = Ui::FMOperatorParameter;

namespace
{
struct SliderEntry
{
    Param param;
    const char* name;
    const char* caption;
    int maximum;
};
// The order gives the grid columns 0 to 8; column 9 is left for the SSGEG controls.
constexpr SliderEntry sliderEntries[9] = {
    {Param::AR, "arSlider", "AR", 31}, {Param::DR, "drSlider", "DR", 31}, {Param::SR, "srSlider", "SR", 31},
    {Param::RR, "rrSlider", "RR", 15}, {Param::SL, "slSlider", "SL", 15}, {Param::TL, "tlSlider", "TL", 127},
    {Param::KS, "ksSlider", "KS", 3},  {Param::ML, "mlSlider", "ML", 15}, {Param::DT, "dtSlider", "DT", 7},
};
}  // namespace

FMOperatorTable::FMOperatorTable(QWidget* parent) : QFrame(parent)
{
    setObjectName("FMOperatorTable");
    setWindowTitle("Frame");
    resize(663, 241);
    setStyleSheet("FMOperatorTable {\n\tborder: 0;\n}");

    auto outer = new QHBoxLayout(this);
    outer->setObjectName("horizontalLayout_2");
    outer->setContentsMargins(3, 0, 3, 0);
    groupBox = new QGroupBox(tr("Operator"), this);
    groupBox->setObjectName("groupBox");
    groupBox->setCheckable(true);
    groupBox->setChecked(true);
    groupBox->setContextMenuPolicy(Qt::CustomContextMenu);
    outer->addWidget(groupBox);

    auto inner = new QHBoxLayout(groupBox);
    inner->setObjectName("horizontalLayout");
    inner->setSpacing(3);
    inner->setContentsMargins(3, 3, 3, 3);
    auto grid = new QGridLayout;
    grid->setObjectName("gridLayout");
    int left, top, right, bottom;
    grid->getContentsMargins(&left, &top, &right, &bottom);
    // Keeps the left and right margins the layout reports and drops the top and bottom ones.
    grid->setContentsMargins(left, 0, right, 0);
    inner->addLayout(grid, 6);

    int column = 0;
    for (const SliderEntry& item : sliderEntries) {
        auto slider = new LabeledVerticalSlider(item.caption, "", "", groupBox);
        slider->setObjectName(item.name);
        slider->setMinimumWidth(31);
        slider->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
        slider->setMinimum(0);
        slider->setMaximum(item.maximum);
        grid->addWidget(slider, 0, column++, 3, 1);
        // Only the nine table entries go into `sliders`. SSGEG has its own slider and switch and
        // must not be looked up there.
        sliders[item.param] = slider;
        const Param param = item.param;
        connect(slider, &LabeledSlider::valueChanged, this, [this, param](int v) { onSliderChanged(param, v); });
    }
    auto ssgegLabel = new QLabel(tr("SSGEG"), groupBox);
    ssgegLabel->setObjectName("ssgegLabel");
    ssgegLabel->setFixedHeight(12);
    ssgegLabel->setAlignment(Qt::AlignCenter);
    grid->addWidget(ssgegLabel, 0, 9);
    ssgegCheckBox = new QCheckBox(groupBox);
    ssgegCheckBox->setObjectName("ssgegCheckBox");
    grid->addWidget(ssgegCheckBox, 1, 9, Qt::AlignHCenter);
    ssgegSlider = new LabeledVerticalSlider(tr("Type"), "", "", groupBox);
    ssgegSlider->setObjectName("ssgegSlider");
    ssgegSlider->setMinimumHeight(70);
    ssgegSlider->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    ssgegSlider->setMaximum(7);
    // Matches the check box, which starts unchecked; its slot enables the slider.
    ssgegSlider->setEnabled(false);
    grid->addWidget(ssgegSlider, 2, 9);
    connect(ssgegSlider, &LabeledSlider::valueChanged, this, [this](int v) { onSliderChanged(Param::SSGEG, v); });

    envFrame = new QFrame(groupBox);
    envFrame->setObjectName("envFrame");
    envFrame->setMinimumWidth(100);
    envFrame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    envFrame->setLineWidth(1);
    inner->addWidget(envFrame, 4);
    envFrame->installEventFilter(this);

    // Connects the on_..._... slots by the object names of the children, so it must come after
    // groupBox and ssgegCheckBox are created and named. Renaming either one would leave its slot
    // unconnected.
    QMetaObject::connectSlotsByName(this);
}

FMOperatorTable::~FMOperatorTable() = default;

void FMOperatorTable::setOperatorNumber(int n)
{
    // Counted from 0 and sent along with the copy and paste signals; only the title adds 1.
    number = n;
    groupBox->setTitle(tr("Operator %1").arg(n + 1));
}

void FMOperatorTable::onSliderChanged(Param param, int value)
{
    // Redrawn before the check, so the graph also follows values that are set while signals are
    // held back.
    repaintGraph();
    if (isIgnoreEvent) return;
    // Listeners get the raw code whichever way DT is displayed.
    if (param == Param::DT && dtSigned) value = fm_detune::signedToCode(value);
    emit operatorValueChanged(param, value);
}

void FMOperatorTable::on_ssgegCheckBox_stateChanged(int state)
{
    const bool on = (state == Qt::Checked);
    ssgegSlider->setEnabled(on);
    // Off is sent as the special value ssgegOff; switching on again sends the type the slider has
    // kept meanwhile.
    if (!isIgnoreEvent) emit operatorValueChanged(Param::SSGEG, on ? ssgegSlider->value() : ssgegOff);
    repaintGraph();
}

void FMOperatorTable::on_groupBox_toggled(bool checked)
{
    if (!isIgnoreEvent) emit operatorEnableChanged(checked);
}

// Does not hold signals back: a value that changes a control is emitted like a user's edit unless
// isIgnoreEvent is already set.
void FMOperatorTable::setValue(Param param, int value)
{
    if (param == Param::SSGEG) {
        if (value == ssgegOff) {
            ssgegCheckBox->setChecked(false);
        } else {
            // If the switch was off, this first emits the slider's old type; setting the slider
            // then emits the new one when it differs.
            ssgegCheckBox->setChecked(true);
            ssgegSlider->setValue(value);
        }
        return;
    }
    if (param == Param::DT && dtSigned) value = fm_detune::codeToSigned(value);
    sliders.at(param)->setValue(value);
}

void FMOperatorTable::setGroupChecked(bool checked)
{
    // Keeps on_groupBox_toggled() from emitting, so checking the box from code is not reported as
    // an edit.
    EventGuard guard(isIgnoreEvent);
    groupBox->setChecked(checked);
}

void FMOperatorTable::setDTDisplayType(bool isSigned)
{
    // Without this return, a value already in the requested form would be converted a second time.
    if (isSigned == dtSigned) return;
    EventGuard guard(isIgnoreEvent);
    LabeledVerticalSlider* dt = sliders.at(Param::DT);
    // Read before the range changes, because the new range may not hold the old value: code 7 does
    // not fit into -3 to 3, nor -3 into 0 to 7. The guard keeps the steps in between from being
    // emitted.
    const int current = dt->value();
    dtSigned = isSigned;
    if (isSigned) {
        const int shown = fm_detune::codeToSigned(current);
        dt->setMinimum(-3);
        dt->setMaximum(3);
        dt->setSign(true);
        dt->setValue(shown);
    } else {
        const int code = fm_detune::signedToCode(current);
        dt->setMaximum(7);
        dt->setMinimum(0);
        dt->setSign(false);
        dt->setValue(code);
    }
}

int FMOperatorTable::rawDT() const
{
    const int v = sliders.at(Param::DT)->value();
    // The slider holds a signed number or a code depending on dtSigned, so code that needs the raw
    // DT must ask here and not read the slider.
    return dtSigned ? fm_detune::signedToCode(v) : v;
}

int FMOperatorTable::ssgegValue() const { return ssgegCheckBox->isChecked() ? ssgegSlider->value() : ssgegOff; }

QString FMOperatorTable::toString() const
{
    const auto value = [this](Param p) { return sliders.at(p)->value(); };
    // The order is that of the slider table followed by SSGEG. DT goes in as its raw code, so the
    // text is the same in both display modes.
    return FMClipboardText::formatOperator({value(Param::AR), value(Param::DR), value(Param::SR), value(Param::RR),
                                            value(Param::SL), value(Param::TL), value(Param::KS), value(Param::ML),
                                            rawDT(), ssgegValue()});
}

std::unique_ptr<QMenu> FMOperatorTable::createContextMenu()
{
    auto menu = std::make_unique<QMenu>();
    // Read once while the menu is built; the paste entries are enabled by prefix alone, without
    // parsing the rest.
    const QString clip = ClipboardSeam::instance().text();
    connect(menu->addAction(tr("Copy envelope")), &QAction::triggered, this, &FMOperatorTable::copyEnvelopePressed);
    QAction* paste = menu->addAction(tr("Paste envelope"));
    paste->setEnabled(clip.startsWith(FMClipboardText::envelopePrefix));
    connect(paste, &QAction::triggered, this, &FMOperatorTable::pasteEnvelopePressed);
    QMenu* from = menu->addMenu(tr("Paste envelope From"));
    // The signal carries the position in envelopeSetNames_, so that list must be in the same order
    // as the formats the receiver looks up.
    for (int i = 0; i < envelopeSetNames_.size(); ++i)
        connect(from->addAction(envelopeSetNames_[i]), &QAction::triggered, this,
                [this, i] { emit pasteEnvelopeFromPressed(i); });
    menu->addSeparator();
    connect(menu->addAction(tr("Copy operator")), &QAction::triggered, this,
            [this] { emit copyOperatorPressed(number); });
    QAction* pasteOp = menu->addAction(tr("Paste operator"));
    pasteOp->setEnabled(clip.startsWith(FMClipboardText::operatorPrefix));
    connect(pasteOp, &QAction::triggered, this, [this] { emit pasteOperatorPressed(number); });
    return menu;
}

void FMOperatorTable::on_groupBox_customContextMenuRequested(const QPoint& pos)
{
    std::unique_ptr<QMenu> menu = createContextMenu();
    // exec() returns after the menu has closed, so the actions are triggered while `menu` still
    // owns them.
    menu->exec(groupBox->mapToGlobal(pos));
}

bool FMOperatorTable::eventFilter(QObject* watched, QEvent* event)
{
    // Painting on the frame from outside its class is possible here because its paint event is
    // being delivered. The painter ends with this block, before the frame starts its own painting.
    if (watched == envFrame && event->type() == QEvent::Paint) {
        QPainter painter(envFrame);
        const QRect rect(0, 0, envFrame->width(), envFrame->height());
        painter.eraseRect(rect);
        painter.drawPixmap(rect, graph_);
    }
    // Lets the event go on to the frame, which then draws its sunken border over the graph.
    return false;
}

void FMOperatorTable::resizeEvent(QResizeEvent*)
{
    // The new pixmap starts out empty and brings new scales, so the graph has to be drawn again
    // after it.
    resizeGraph();
    repaintGraph();
}

void FMOperatorTable::showEvent(QShowEvent*)
{
    resizeGraph();
    repaintGraph();
}

void FMOperatorTable::resizeGraph()
{
    // A new pixmap holds whatever its memory held; until a palette draws the graph the
    // frame shows only its background.
    graph_ = QPixmap(envFrame->size());
    graph_.fill(Qt::transparent);
    // The graph is drawn in units of 200 by 127 with a margin of 3 pixels on each side. A pixmap
    // of 206 by 133 gives both scales 1, and the point (200, 127) lands on pixel (203, 130).
    xScale = (graph_.width() - 6) / 200.0;
    yScale = (graph_.height() - 6) / 127.0;
}

void FMOperatorTable::repaintGraph()
{
    // Without a palette there are no colours to draw with, and a frame of zero size gives a null
    // pixmap that cannot be painted on.
    if (!colorPalette || graph_.isNull()) return;
    const auto value = [this](Param p) { return sliders.at(p)->value(); };
    const FMEnvelopeGraph graph(
        {value(Param::AR), value(Param::DR), value(Param::SR), value(Param::RR), value(Param::SL), value(Param::TL)});
    const bool ssgeg = ssgegCheckBox->isChecked();
    // With SSGEG on, the envelope is squeezed into the upper 92 of the 127 units, so a level at
    // 127 is drawn at 127 * 92 / 127 = 92. The rest of the height is for the SSGEG shape.
    const double scale = ssgeg ? 92.0 / 127 : 1.0;
    const double bottom = ssgeg ? 92 : 127;

    const auto px = [this](const FMEnvelopeGraph::Point& p) {
        return QPoint(static_cast<int>(p.x * xScale + 3), static_cast<int>(p.y * yScale + 3));
    };
    const auto draw = [&](QPainter& painter, const FMEnvelopeGraph::Segment& s) {
        painter.drawLine(px(s.from), px(s.to));
    };
    const auto pen = [](const QColor& color, int width) {
        return QPen(QBrush(color), width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    };

    graph_.fill(colorPalette->fmEnvelopeBackground);
    QPainter painter(&graph_);
    painter.setPen(pen(colorPalette->fmEnvelopeGridLine, 1));
    // Vertical grid lines mark where attack, decay and sustain end; they stop at the bottom of the
    // envelope's part.
    for (double x : {graph.attackEnd(), graph.decayEnd(), graph.sustainEnd()})
        draw(painter, {{x, 0}, {x, bottom}});
    painter.setPen(pen(colorPalette->fmEnvelopeLine, 2));
    for (const auto& s : graph.envelopeSegments(scale))
        draw(painter, s);
    painter.setPen(pen(colorPalette->fmEnvelopeReleaseLine, 2));
    draw(painter, graph.releaseSegment(scale));
    // The dividing line lies at 92 + 1 = 93 and the SSGEG shape takes 95 to 127, so neither
    // touches the envelope above.
    if (ssgeg) {
        painter.setPen(pen(colorPalette->fmEnvelopeBorderLine, 1));
        draw(painter, {{0, bottom + 1}, {200, bottom + 1}});
        painter.setPen(pen(colorPalette->fmEnvelopeSsgegLine, 2));
        for (const auto& s : FMEnvelopeGraph::ssgegSegments(ssgegSlider->value(), bottom + 3, 127))
            draw(painter, s);
    }
    // repaint() runs the event filter at once, and that draws graph_, so the painter working on
    // the pixmap has to be finished first.
    painter.end();
    envFrame->repaint();
}
