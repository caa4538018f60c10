#pragma once

/// What the instrument-list undo commands reach beyond the list and the editor windows:
/// the chip's sample memory and the pattern view, whose contents follow the instruments.
class InstrumentListTarget
{
public:
    virtual ~InstrumentListTarget() = default;

    /// Rewrites the chip's sample memory after the set of sample users changed.
    virtual void assignADPCMSamples() = 0;
    /// Repaints every pattern: the instrument numbers in them may have been exchanged.
    virtual void redrawPatterns() = 0;

protected:
    InstrumentListTarget() = default;
    InstrumentListTarget(const InstrumentListTarget&) = default;
    InstrumentListTarget& operator=(const InstrumentListTarget&) = default;
};
