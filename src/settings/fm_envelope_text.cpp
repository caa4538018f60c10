/*
 * Turns the voice-text layouts of the supported sound drivers into lists of codes. Chained calls
 * on a temporary builder append the codes in the order in which the numbers stand in a driver's
 * text, and build() hands over the finished list. The table is made once and then shared by every
 * caller.
 */
#include "settings/fm_envelope_text.hpp"

#include <initializer_list>

namespace
{
using T = FMEnvelopeTextType;

/// Builds an order piece by piece, so that each driver's layout reads like its voice text.
class OrderBuilder
{
public:
    OrderBuilder& skip(int count = 1)
    {
        // The count must not be negative, as the cast would turn it into a huge size.
        codes.insert(codes.end(), static_cast<size_t>(count), T::SKIP);
        return *this;
    }

    OrderBuilder& then(std::initializer_list<T> list)
    {
        codes.insert(codes.end(), list);
        return *this;
    }

    /// The nine codes of one operator (1 to 4), AR to DT.
    OrderBuilder& op(int number)
    {
        // Relies on the enum numbering the operators without gaps: op(2) starts at 3 + 9 = 12
        // (AR2) and ends at 20 (DT2). The number is not checked.
        const int first = static_cast<int>(T::AR1) + 9 * (number - 1);
        for (int i = 0; i < 9; ++i)
            codes.push_back(static_cast<T>(first + i));
        return *this;
    }

    std::vector<T> build() const { return codes; }

private:
    std::vector<T> codes;
};
}  // namespace

const std::vector<FMEnvelopeText>& builtInFMEnvelopeTexts()
{
    // Built on the first call, and the returned reference stays valid afterwards. Position alone
    // decides the meaning, so one skip too few shifts all later parameters. MUCOM88, for example,
    // has 1 + 2 + 4 * 9 = 39 codes, with FB before AL.
    static const std::vector<FMEnvelopeText> texts = {
        {"PMD", OrderBuilder().skip().then({T::AL, T::FB}).op(1).skip().op(2).skip().op(3).skip().op(4).skip().build()},
        {"FMP", OrderBuilder().skip().op(1).op(2).op(3).op(4).then({T::AL, T::FB}).build()},
        {"FMP7",
         OrderBuilder().skip().op(1).skip().op(2).skip().op(3).skip().op(4).skip().then({T::AL, T::FB}).build()},
        {"VOPM", OrderBuilder()
                     .skip(7)
                     .then({T::FB, T::AL})
                     .skip(5)
                     .op(1)
                     .skip(3)
                     .op(2)
                     .skip(3)
                     .op(3)
                     .skip(3)
                     .op(4)
                     .skip(2)
                     .build()},
        {"NRTDRV", OrderBuilder()
                       .skip()
                       .then({T::AL, T::FB})
                       .skip()
                       .op(1)
                       .skip(2)
                       .op(2)
                       .skip(2)
                       .op(3)
                       .skip(2)
                       .op(4)
                       .skip(2)
                       .build()},
        {"MXDRV", OrderBuilder()
                      .skip()
                      .op(1)
                      .skip(2)
                      .op(2)
                      .skip(2)
                      .op(3)
                      .skip(2)
                      .op(4)
                      .skip(2)
                      .then({T::AL, T::FB})
                      .skip()
                      .build()},
        {"MMLDRV",
         OrderBuilder().skip().then({T::AL, T::FB}).op(1).skip(2).op(2).skip(2).op(3).skip(2).op(4).skip(2).build()},
        {"MUCOM88", OrderBuilder().skip().then({T::FB, T::AL}).op(1).op(2).op(3).op(4).build()},
    };
    return texts;
}
