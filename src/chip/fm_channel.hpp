#pragma once

#include "chip/fm_operator.hpp"
#include "chip/fm_tables.hpp"

#include <array>
#include <cstddef>
#include <cstdint>

namespace chip
{
/// One FM channel: four operators in their logical order OP1-OP4, the algorithm that
/// connects them, OP1's self-feedback, the L/R outputs and the LFO sensitivities.
class FmChannel
{
public:
    static constexpr unsigned operatorCount = 4;
    /// Longest stretch of samples rendered in one call.
    static constexpr int maxBlock = 64;

    /// What all channels share over a stretch of samples, worked out once by the
    /// engine: the LFO's AM depth and PM phase at each sample, and the envelope counter
    /// value on samples where the global envelope counter ticks (-1 elsewhere).
    struct Timeline
    {
        int length = 0;
        std::array<std::uint8_t, maxBlock> amDepth{};
        std::array<std::uint8_t, maxBlock> pmPhase{};
        std::array<std::int16_t, maxBlock> envelopeTick{};
        /// The first sample after each one whose PM phase differs from its predecessor's
        /// (length: none).
        std::array<std::uint8_t, maxBlock> nextPmChange{};
        /// The first sample that ticks the envelope counter (length or more: none), and
        /// the counter value there; the ticks then follow every third sample.
        int firstTick = 0;
        unsigned firstCounter = 0;
    };

    FmChannel() { reset(); }
    void reset();

    FmOperator& op(unsigned index) { return operators[index & 3]; }
    const FmOperator& op(unsigned index) const { return operators[index & 3]; }

    // 0xB0: --FF FAAA  feedback (0-7), algorithm (0-7)
    void setFeedbackAlgorithm(std::uint8_t value);
    // 0xB4: LRAA -PPP  left, right, AM sensitivity (0-3), PM sensitivity (0-7)
    void setOutputLfoSensitivity(std::uint8_t value);

    /// Frequency of every operator (the normal case).
    void setFrequency(unsigned fnumber, unsigned block);
    /// Frequency of one operator (channel 3's special mode).
    void setOperatorFrequency(unsigned index, unsigned fnumber, unsigned block);
    /// The LFO's PM phase (0-31).
    void setPmPhase(unsigned pmPhase);

    /// Key lines of the four operators: bit k for OP(k+1).
    void setKeys(unsigned mask);

    /// Renders the timeline's samples: each sample's carrier sum (each carrier halved to
    /// 13 bits) is added to the sides the channel is switched on for.
    void render(const Timeline& timeline, std::int32_t* left, std::int32_t* right, const FmTables& tables);

    /// Whether the channel reaches the output at all (it runs either way); kept over resets.
    void setAudible(bool isAudible) { audible = isAudible; }

    bool leftEnabled() const { return leftMask != 0; }
    bool rightEnabled() const { return rightMask != 0; }
    unsigned algorithm() const { return algorithm_; }
    unsigned feedback() const { return feedback_; }

private:
    template <unsigned Algorithm>
    void renderWith(const Timeline& timeline, std::int32_t* left, std::int32_t* right, const FmTables& tables);
    /// What a run of samples without envelope or PM changes reads and advances, kept
    /// out of the channel while the run lasts.
    struct Run
    {
        std::array<FmOperator::Output, operatorCount> ops;
        int history[2];
        unsigned feedback;
        unsigned amShift;
    };

    // Inlined into each run loop, so that the run's state stays in registers.
    template <unsigned Algorithm>
    [[gnu::always_inline]] static inline int sample(Run& run, unsigned amDepth, const FmTables& tables);
    std::size_t runEnd(const Timeline& timeline, std::size_t at) const;
    bool usesAm() const;
    void tickEnvelopes(unsigned counter, const FmTables& tables);
    bool anySsgEg() const;
    void checkSsgEg();
    void updatePhaseModulation(unsigned index);
    void updateIdle();

    std::array<FmOperator, operatorCount> operators{};
    unsigned algorithm_ = 0;
    unsigned feedback_ = 0;
    unsigned amShift = 7;
    unsigned pms = 0;
    unsigned pmPhase_ = 0;
    std::int32_t leftMask = -1;  // all ones when the side is on
    std::int32_t rightMask = -1;
    bool audible = true;
    bool idle = true;                 // every operator released to silence
    int feedbackHistory[2] = {0, 0};  // OP1's last two outputs
};
}  // namespace chip
