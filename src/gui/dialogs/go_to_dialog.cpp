/*
 * Lets the user choose an order, a step and a track, starting from the cursor position held by the
 * controller. The song number is read once at construction and used for the later size lookups.
 * Changing the order adjusts the highest step through a slot that Qt connects by object name. The
 * getters read the widgets directly, so the dialog must still exist when the caller asks.
 */
#include "gui/dialogs/go_to_dialog.hpp"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>
#include "controller/halvor_quintet.hpp"
#include "gui/widgets/dialog_parts.hpp"
#include "gui/dialogs/track_entries.hpp"

namespace
{
/// The last step played at the order: patterns cut short by a jump, an end or a break
/// end there.
int lastStepAt(const HalvorQuintet& core, int song, int order)
{
    // Steps count from 0, so a size of 64 gives 63.
    return static_cast<int>(core.getPatternSizeFromOrderNumber(song, order)) - 1;
}
}  // namespace

GoToDialog::GoToDialog(std::weak_ptr<HalvorQuintet> controller, QWidget* parent)
    : QDialog(parent), controllerRef(std::move(controller)), songNumber(0)
{
    auto core = controllerRef.lock();
    if (core) songNumber = core->getCurrentSongNumber();
    // The widgets are built even without a controller, so the getters stay usable; getTrack then
    // gives 0 from the empty combo box.
    setupForm();
    removeContextHelpButton(*this);
    if (!core) return;

    // The maximum goes first because setValue clamps to the range in force.
    orderSpinBox->setMaximum(static_cast<int>(core->getOrderSize(songNumber)) - 1);
    orderSpinBox->setValue(core->getCurrentOrderNumber());
    // Set here as well, because setValue emits nothing when the order is already 0 and the slot
    // would not run.
    stepSpinBox->setMaximum(lastStepAt(*core, songNumber, orderSpinBox->value()));
    stepSpinBox->setValue(core->getCurrentStepNumber());

    const SongLayout layout = core->getSongLayout(songNumber);
    const int cursorTrack = core->getCurrentTrackDescriptor().number;
    appendTrackEntries(*trackComboBox, layout);
    const int current = trackComboBox->findData(cursorTrack);
    // findData gives -1 for a track that is not listed; the combo box then keeps its selection.
    if (current >= 0) trackComboBox->setCurrentIndex(current);
}

GoToDialog::~GoToDialog() = default;

void GoToDialog::setupForm()
{
    setObjectName("GoToDialog");
    resize(300, 78);
    setWindowTitle(tr("Go To"));

    auto* verticalLayout = named(new QVBoxLayout(this), "verticalLayout");
    auto* horizontalLayout = named(new QHBoxLayout, "horizontalLayout");
    horizontalLayout->addWidget(named(new QLabel(tr("Order")), "orderLabel"));
    orderSpinBox = named(new QSpinBox, "orderSpinBox");
    horizontalLayout->addWidget(orderSpinBox);
    horizontalLayout->addWidget(named(new QLabel(tr("Step")), "stepLabel"));
    stepSpinBox = named(new QSpinBox, "stepSpinBox");
    horizontalLayout->addWidget(stepSpinBox);
    horizontalLayout->addWidget(named(new QLabel(tr("Track")), "trackLabel"));
    trackComboBox = named(new QComboBox, "trackComboBox");
    horizontalLayout->addWidget(trackComboBox);
    verticalLayout->addLayout(horizontalLayout);

    verticalLayout->addWidget(makeHorizontalLine());

    auto* buttonBox = makeButtonBox(*this, QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    verticalLayout->addWidget(buttonBox);

    // Runs after the layouts have made the widgets children of the dialog, since the lookup
    // searches children by object name.
    QMetaObject::connectSlotsByName(this);
}

void GoToDialog::on_orderSpinBox_valueChanged(int order)
{
    // Lowering the maximum pulls the step down with it: step 40 becomes 31 when the new order
    // plays 32 steps.
    if (auto core = controllerRef.lock()) stepSpinBox->setMaximum(lastStepAt(*core, songNumber, order));
}

int GoToDialog::getOrder() const { return orderSpinBox->value(); }

int GoToDialog::getStep() const { return stepSpinBox->value(); }

int GoToDialog::getTrack() const { return trackComboBox->currentData().toInt(); }
