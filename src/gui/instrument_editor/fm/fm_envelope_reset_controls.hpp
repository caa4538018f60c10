#pragma once

#include <array>
#include <functional>
#include "instrument/instrument_fm.hpp"

class QCheckBox;
class QGroupBox;
class QObject;
class QWidget;

/// The FM editor's "Envelope reset" box: whether the envelope is reset before key on,
/// for the whole channel and for each operator of a split FM 3ch. Writing to the
/// controller is the window's part.
class FMEnvelopeResetControls
{
public:
    /// Makes the box in `parent`; it is not laid out yet.
    explicit FMEnvelopeResetControls(QWidget* parent);

    QGroupBox* group() const { return group_; }

    /// Connects the switches, in the context of `context`: a change calls `change` with
    /// the switch's target and its check state.
    void connectEdits(QObject* context, const std::function<void(FMOperatorTarget, int)>& change);
    /// Shows the instrument's reset switches.
    void load(const InstrumentFM& fm);

private:
    QGroupBox* group_;
    QCheckBox* all;
    std::array<QCheckBox*, 4> operators{};
};
