/*
 * Upper-cases the digits QSpinBox writes in its current base.
 */
#include "gui/widgets/radix_spin_box.hpp"

QString RadixSpinBox::textFromValue(int value) const { return QSpinBox::textFromValue(value).toUpper(); }
