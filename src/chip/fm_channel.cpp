#include "chip/fm_channel.hpp"

#include <algorithm>
#include <type_traits>

namespace chip
{
namespace
{
/// AM depth shift by AMS: peaks of 0, 1.4, 5.9 and 11.8 dB.
constexpr unsigned amShiftBySensitivity[4] = {7, 3, 1, 0};

/// A modulator's 14-bit output is halved onto the next operator's 10-bit phase.
inline unsigned modulation(int output) { return static_cast<unsigned>(output >> 1); }
}  // namespace

void FmChannel::reset()
{
    for (FmOperator& op : operators)
        op.reset();
    algorithm_ = 0;
    feedback_ = 0;
    feedbackHistory[0] = feedbackHistory[1] = 0;
    pmPhase_ = 0;
    idle = true;
    setOutputLfoSensitivity(0xC0);
}

void FmChannel::setFeedbackAlgorithm(std::uint8_t value)
{
    feedback_ = (value >> 3) & 7;
    algorithm_ = value & 7;
}

void FmChannel::setOutputLfoSensitivity(std::uint8_t value)
{
    leftMask = (value & 0x80) ? -1 : 0;
    rightMask = (value & 0x40) ? -1 : 0;
    amShift = amShiftBySensitivity[(value >> 4) & 3];
    const unsigned sensitivity = value & 7;
    if (sensitivity == pms) return;
    pms = sensitivity;
    for (unsigned i = 0; i < operatorCount; ++i)
        updatePhaseModulation(i);
}

void FmChannel::setFrequency(unsigned fnumber, unsigned block)
{
    for (unsigned i = 0; i < operatorCount; ++i)
        setOperatorFrequency(i, fnumber, block);
}

void FmChannel::setOperatorFrequency(unsigned index, unsigned fnumber, unsigned block)
{
    operators[index].setFrequency(fnumber, block);
    updatePhaseModulation(index);
}

void FmChannel::setPmPhase(unsigned pmPhase)
{
    if (pmPhase == pmPhase_) return;
    pmPhase_ = pmPhase;
    if (pms == 0) return;
    for (unsigned i = 0; i < operatorCount; ++i)
        updatePhaseModulation(i);
}

// Each operator takes vibrato from its own F-number, which only differs from its
// neighbours' in channel 3's special mode.
void FmChannel::updatePhaseModulation(unsigned index)
{
    FmOperator& op = operators[index];
    op.setPhaseModulation(pms == 0 ? 0 : FmTables::phaseModulationOffset(op.fnumber(), pms, pmPhase_));
}

void FmChannel::setKeys(unsigned mask)
{
    for (unsigned i = 0; i < operatorCount; ++i)
        operators[i].setKey((mask >> i) & 1);
    updateIdle();
}

void FmChannel::tickEnvelopes(unsigned counter, const FmTables& tables)
{
    for (FmOperator& op : operators) {
        if (!op.isIdle()) op.tickEnvelope(counter, tables);
    }
    updateIdle();
}

bool FmChannel::anySsgEg() const
{
    for (const FmOperator& op : operators) {
        if (op.ssgEgEnabled()) return true;
    }
    return false;
}

void FmChannel::checkSsgEg()
{
    for (FmOperator& op : operators) {
        if (op.ssgEgEnabled() && !op.isIdle()) op.checkSsgEg();
    }
    updateIdle();
}

bool FmChannel::usesAm() const
{
    constexpr unsigned largestDepth = 126;
    if ((largestDepth >> amShift) == 0) return false;
    for (const FmOperator& op : operators) {
        if (op.amEnabled()) return true;
    }
    return false;
}

void FmChannel::updateIdle()
{
    idle = operators[0].isIdle() && operators[1].isIdle() && operators[2].isIdle() && operators[3].isIdle();
}

void FmChannel::render(const Timeline& timeline, std::int32_t* left, std::int32_t* right, const FmTables& tables)
{
    // Every operator released to silence and the feedback history run out: nothing
    // here sounds, or changes, before the next key on.
    if (idle && feedbackHistory[0] == 0 && feedbackHistory[1] == 0) {
        setPmPhase(timeline.pmPhase[static_cast<std::size_t>(timeline.length - 1)]);
        return;
    }
    switch (algorithm_) {
    case 0:
        return renderWith<0>(timeline, left, right, tables);
    case 1:
        return renderWith<1>(timeline, left, right, tables);
    case 2:
        return renderWith<2>(timeline, left, right, tables);
    case 3:
        return renderWith<3>(timeline, left, right, tables);
    case 4:
        return renderWith<4>(timeline, left, right, tables);
    case 5:
        return renderWith<5>(timeline, left, right, tables);
    case 6:
        return renderWith<6>(timeline, left, right, tables);
    default:
        return renderWith<7>(timeline, left, right, tables);
    }
}

// Between the samples on which an envelope acts or the PM phase moves, only phases and
// outputs change: such runs go through a loop that keeps the operators' state local.
template <unsigned Algorithm>
void FmChannel::renderWith(const Timeline& timeline, std::int32_t* left, std::int32_t* right, const FmTables& tables)
{
    // Registers do not change within a render, so neither does the need for the
    // per-sample SSG-EG rules.
    const bool ssgEg = anySsgEg();
    const auto n = static_cast<std::size_t>(timeline.length);
    std::size_t i = 0;
    while (i < n) {
        if (timeline.envelopeTick[i] >= 0) tickEnvelopes(static_cast<unsigned>(timeline.envelopeTick[i]), tables);
        if (ssgEg) checkSsgEg();
        setPmPhase(timeline.pmPhase[i]);

        const std::size_t end = ssgEg ? i + 1 : runEnd(timeline, i);
        Run run{{operators[0].output(), operators[1].output(), operators[2].output(), operators[3].output()},
                {feedbackHistory[0], feedbackHistory[1]},
                feedback_,
                amShift};
        const std::int32_t maskLeft = audible ? leftMask : 0;
        const std::int32_t maskRight = audible ? rightMask : 0;
        const auto runSamples = [&](auto withAm) {
            for (; i < end; ++i) {
                const int out = sample<Algorithm>(run, withAm ? timeline.amDepth[i] : 0u, tables);
                left[i] += out & maskLeft;
                right[i] += out & maskRight;
            }
        };
        // Without AM (AMS 0 shifts every depth to 0, or no operator takes it) the
        // attenuations stay as they are for the whole run.
        if (usesAm())
            runSamples(std::true_type{});
        else
            runSamples(std::false_type{});
        for (unsigned k = 0; k < operatorCount; ++k)
            operators[k].keepPhase(run.ops[k]);
        feedbackHistory[0] = run.history[0];
        feedbackHistory[1] = run.history[1];
    }
}

// The first sample after `at` on which anything but phases and outputs changes: a new
// PM phase, or an envelope tick that acts at its operator's current rate.
std::size_t FmChannel::runEnd(const Timeline& timeline, std::size_t at) const
{
    const auto n = static_cast<std::size_t>(timeline.length);
    std::size_t end = timeline.nextPmChange[at];
    const auto first = static_cast<std::size_t>(timeline.firstTick);
    const std::size_t from = at + 1;
    const std::size_t ticksBefore = from <= first ? 0 : (from - first + 2) / 3;
    const auto counter = static_cast<unsigned>(timeline.firstCounter + ticksBefore);
    for (const FmOperator& op : operators) {
        if (op.isIdle()) continue;
        const unsigned wait = (0u - counter) & op.envelopeUpdateMask();
        end = std::min(end, first + 3 * (ticksBefore + wait));
    }
    return std::min(end, n);
}

// One sample. Operators are evaluated OP1 to OP4, each with the current outputs of its
// modulators; two modulators feeding one operator are summed before halving.
template <unsigned Algorithm>
inline int FmChannel::sample(Run& run, unsigned amDepth, const FmTables& tables)
{
    FmOperator::Output& op1 = run.ops[0];
    FmOperator::Output& op2 = run.ops[1];
    FmOperator::Output& op3 = run.ops[2];
    FmOperator::Output& op4 = run.ops[3];
    const unsigned am = amDepth >> run.amShift;

    // Feedback: the sum of OP1's last two outputs, shifted by 10 - FB (FB 7 = +-2 cycles).
    const unsigned selfModulation =
        run.feedback == 0 ? 0u : static_cast<unsigned>((run.history[0] + run.history[1]) >> (10 - run.feedback));
    const int out1 = op1.compute(selfModulation, am, tables);
    run.history[1] = run.history[0];
    run.history[0] = out1;

    if constexpr (Algorithm == 0) {  // 1 -> 2 -> 3 -> 4
        const int out2 = op2.compute(modulation(out1), am, tables);
        const int out3 = op3.compute(modulation(out2), am, tables);
        return op4.compute(modulation(out3), am, tables) >> 1;
    } else if constexpr (Algorithm == 1) {  // (1 + 2) -> 3 -> 4
        const int out2 = op2.compute(0, am, tables);
        const int out3 = op3.compute(modulation(out1 + out2), am, tables);
        return op4.compute(modulation(out3), am, tables) >> 1;
    } else if constexpr (Algorithm == 2) {  // (1 + (2 -> 3)) -> 4
        const int out2 = op2.compute(0, am, tables);
        const int out3 = op3.compute(modulation(out2), am, tables);
        return op4.compute(modulation(out1 + out3), am, tables) >> 1;
    } else if constexpr (Algorithm == 3) {  // ((1 -> 2) + 3) -> 4
        const int out2 = op2.compute(modulation(out1), am, tables);
        const int out3 = op3.compute(0, am, tables);
        return op4.compute(modulation(out2 + out3), am, tables) >> 1;
    } else if constexpr (Algorithm == 4) {  // 1 -> 2, 3 -> 4
        const int out2 = op2.compute(modulation(out1), am, tables);
        const int out3 = op3.compute(0, am, tables);
        const int out4 = op4.compute(modulation(out3), am, tables);
        return (out2 >> 1) + (out4 >> 1);
    } else if constexpr (Algorithm == 5) {  // 1 -> each of 2, 3, 4
        const unsigned m = modulation(out1);
        const int out2 = op2.compute(m, am, tables);
        const int out3 = op3.compute(m, am, tables);
        const int out4 = op4.compute(m, am, tables);
        return (out2 >> 1) + (out3 >> 1) + (out4 >> 1);
    } else if constexpr (Algorithm == 6) {  // 1 -> 2; 3 and 4 alone
        const int out2 = op2.compute(modulation(out1), am, tables);
        const int out3 = op3.compute(0, am, tables);
        const int out4 = op4.compute(0, am, tables);
        return (out2 >> 1) + (out3 >> 1) + (out4 >> 1);
    } else {  // all four alone
        const int out2 = op2.compute(0, am, tables);
        const int out3 = op3.compute(0, am, tables);
        const int out4 = op4.compute(0, am, tables);
        return (out1 >> 1) + (out2 >> 1) + (out3 >> 1) + (out4 >> 1);
    }
}
}  // namespace chip
