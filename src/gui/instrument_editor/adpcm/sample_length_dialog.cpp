#include "gui/instrument_editor/adpcm/sample_length_dialog.hpp"
#include <QSpinBox>
#include <algorithm>
#include "gui/instrument_editor/adpcm/small_value_dialog.hpp"

SampleLengthDialog::SampleLengthDialog(int length, QWidget* parent)
    : QDialog(parent), spinBox_(buildSmallValueDialog(*this, tr("Resize"), tr("Length"), "spinBox"))
{
    setObjectName("SampleLengthDialog");
    spinBox_->setRange(2, 2147483646);
    spinBox_->setSingleStep(2);
    spinBox_->setValue(length);
}

int SampleLengthDialog::getLength() const { return spinBox_->value(); }

void SampleLengthDialog::setMaximumLength(int maximum) { spinBox_->setMaximum(std::max(maximum, 2)); }
