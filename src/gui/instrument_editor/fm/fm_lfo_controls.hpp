#pragma once

#include <array>
#include <functional>
#include "gui/instrument_editor/fm/fm_clipboard_text.hpp"
#include "instrument/lfo_fm.hpp"

class InstrumentFM;
class LabeledVerticalSlider;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QObject;
class QSpinBox;
class QWidget;

/// The contents of the FM editor's LFO group box: the LFO number and its users line, the
/// frequency, PMS and AMS sliders, the start count and the AM switches of the four
/// operators. They show an instrument's LFO and give and take the values of the LFO
/// clipboard text; writing to the controller is the window's part.
class FMLFOControls
{
public:
    /// Makes the checkable group box "LFO" in `parent` (unchecked, asking for a context
    /// menu of its own) and the controls inside; the box is not laid out yet.
    explicit FMLFOControls(QWidget* parent);

    QGroupBox* group() const { return group_; }
    QSpinBox* numberSpinBox() const { return number; }
    QLineEdit* usersLineEdit() const { return users; }

    /// Connects every value control, in the context of `context`: a change by the user
    /// or a load calls `change` with its parameter and new value (an AM switch gives 1
    /// for on and 0 for off).
    void connectEdits(QObject* context, const std::function<void(LFOFMParameter, int)>& change);

    /// Shows the instrument's LFO number and parameters.
    void load(const InstrumentFM& fm);
    /// Frequency, PMS, AMS, start count and the AM switches, as the LFO clipboard text.
    FMClipboardText::LFO values() const;
    void setValues(const FMClipboardText::LFO& values);

private:
    QGroupBox* group_;
    QSpinBox* number;
    QLineEdit* users;
    LabeledVerticalSlider* freq;
    LabeledVerticalSlider* pms;
    LabeledVerticalSlider* ams;
    QSpinBox* start;
    std::array<QCheckBox*, 4> amOperators{};
};
