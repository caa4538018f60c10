/*
 * Fills one spin box with the interval passed in and lets the caller read back the edited number.
 */
#include "gui/instrument_editor/adpcm/grid_settings_dialog.hpp"
#include <QSpinBox>
#include <limits>
#include "gui/instrument_editor/adpcm/small_value_dialog.hpp"

GridSettingsDialog::GridSettingsDialog(int interval, QWidget* parent)
    : QDialog(parent), intrSpinBox(buildSmallValueDialog(*this, tr("Grid Settings"), tr("Interval"), "intrSpinBox"))
{
    setObjectName("GridSettingsDialog");
    // The range comes first because setValue clamps to it: an interval of 0 becomes 1.
    intrSpinBox->setRange(1, std::numeric_limits<int>::max());
    intrSpinBox->setValue(interval);
}

int GridSettingsDialog::getInterval() const { return intrSpinBox->value(); }
