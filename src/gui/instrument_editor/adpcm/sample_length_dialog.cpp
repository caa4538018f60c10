/*
 * Keeps the spin box that buildSmallValueDialog returns and does everything else through it.
 */
#include "gui/instrument_editor/adpcm/sample_length_dialog.hpp"
#include <QSpinBox>
#include <algorithm>
#include "gui/instrument_editor/adpcm/small_value_dialog.hpp"

SampleLengthDialog::SampleLengthDialog(int length, QWidget* parent)
    : QDialog(parent), spinBox(buildSmallValueDialog(*this, tr("Resize"), tr("Length"), "spinBox"))
{
    setObjectName("SampleLengthDialog");
    spinBox->setRange(2, 2147483646);
    spinBox->setSingleStep(2);
    // Must follow setRange: a new spin box allows 0 to 99, so a length of 2000 would be cut to 99.
    spinBox->setValue(length);
}

int SampleLengthDialog::getLength() const { return spinBox->value(); }

void SampleLengthDialog::setMaximumLength(int maximum) { spinBox->setMaximum(std::max(maximum, 2)); }
