#pragma once

#include <QString>
#include <array>
#include "instrument/instrument_sequence_extend_unit.hpp"

class QButtonGroup;
class QObject;
class QRadioButton;
class QSpinBox;
class QVBoxLayout;
class QWidget;

/// The suffix of a period spin box: hexadecimal of at least `digits` digits and the
/// frequency `clock` / period in Hz ("-" for period 0).
QString periodSuffix(int period, int digits, double clock);

/// The raw/ratio box below the SSG editor's waveform or envelope editor: the sub-data a
/// new square-masked or hardware-envelope unit takes, a raw period (whose box shows it
/// in hexadecimal and as a frequency) or a ratio of the tone to the mask or envelope.
class SSGSubdataControls
{
public:
    struct Setup
    {
        QString name;  ///< of the group box
        QString title;
        QString prefix;      ///< of the controls' names ("squareMask" gives squareMaskRawSpinBox, ...)
        QString ratioText;   ///< of the ratio button
        QString secondName;  ///< of the ratio's second box
        int rawMaximum;
        int digits;  ///< of the period in the raw box's suffix
        double clock;
    };

    /// Makes the box in `parent` and adds it to `column`; the raw box's suffix follows
    /// its value in the context of `context`.
    SSGSubdataControls(QVBoxLayout& column, QWidget* parent, const Setup& setup, QObject* context);

    /// The unit of `value` with the sub-data chosen.
    InstrumentSequenceExtendUnit unit(int value) const;
    /// The raw button, the raw box, the ratio button and the ratio's two boxes.
    std::array<QWidget*, 5> tabOrder() const;

private:
    QButtonGroup* buttons;
    QRadioButton* raw;
    QRadioButton* ratio;
    QSpinBox* rawBox;
    QSpinBox* first;
    QSpinBox* second;
};
