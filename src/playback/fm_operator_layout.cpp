/*
 * Converts between an FM envelope parameter and its operator and kind by arithmetic on the enum's
 * values, and answers layout questions from small tables. The arithmetic needs the parameters from
 * AR1 on to stand in blocks of nine per operator, ordered as OperatorParameter is; reordering
 * either enum breaks both directions.
 */
#include "playback/fm_operator_layout.hpp"

#include <array>

namespace fm_layout
{
namespace
{
constexpr int firstOperatorParameter = static_cast<int>(FMEnvelopeParameter::AR1);
constexpr int firstSSGEGParameter = static_cast<int>(FMEnvelopeParameter::SSGEG1);
constexpr int parametersPerOperator = 9;

std::vector<FMEnvelopeParameter> range(int first, int last)
{
    std::vector<FMEnvelopeParameter> params;
    for (int p = first; p <= last; ++p)
        params.push_back(static_cast<FMEnvelopeParameter>(p));
    return params;
}

struct TargetLists
{
    std::array<std::vector<FMEnvelopeParameter>, 5> lists;

    TargetLists()
    {
        const int dt4 = static_cast<int>(FMEnvelopeParameter::DT4);
        lists[0] = range(0, dt4);
        // Starts at 0 rather than at AR1, so operator 1's list also takes in the channel-wide
        // parameters numbered before it.
        lists[1] = range(0, firstOperatorParameter + parametersPerOperator - 1);
        for (int op = 2; op <= 4; ++op) {
            const int first = firstOperatorParameter + parametersPerOperator * (op - 1);
            lists[static_cast<std::size_t>(op)] = range(first, first + parametersPerOperator - 1);
        }
    }
};

// Carriers by algorithm, bit k for operator k + 1: operator 4 always, operator 3 for
// 5 to 7, operator 2 for 4 to 7, operator 1 for 7.
constexpr std::array<std::uint8_t, 8> carriers = {0x8, 0x8, 0x8, 0x8, 0xA, 0xE, 0xE, 0xF};
}  // namespace

FMEnvelopeParameter operatorParameter(int operatorNumber, OperatorParameter kind)
{
    // Operator 3's TL is 9 * 2 + 5 = 23 places after AR1; operatorOf turns 23 back into 23 / 9 + 1
    // = 3, and kindOf into 23 % 9 = 5.
    return static_cast<FMEnvelopeParameter>(firstOperatorParameter + parametersPerOperator * (operatorNumber - 1) +
                                            static_cast<int>(kind));
}

int operatorOf(FMEnvelopeParameter param)
{
    const int p = static_cast<int>(param);
    // Must be tested first: SSG-EG parameters run one per operator, so the division by nine below
    // would give them a wrong operator.
    if (p >= firstSSGEGParameter) return p - firstSSGEGParameter + 1;
    if (p >= firstOperatorParameter) return (p - firstOperatorParameter) / parametersPerOperator + 1;
    return 0;
}

OperatorParameter kindOf(FMEnvelopeParameter param)
{
    return static_cast<OperatorParameter>((static_cast<int>(param) - firstOperatorParameter) % parametersPerOperator);
}

std::uint32_t operatorRegisterOffset(int operatorNumber)
{
    static constexpr std::array<std::uint32_t, 4> offsets = {0, 8, 4, 12};
    return offsets[static_cast<std::size_t>(operatorNumber - 1) & 3];
}

const std::vector<FMEnvelopeParameter>& parametersOf(FMOperatorTarget target)
{
    // Built once on the first call, so the returned reference stays valid after it.
    static const TargetLists targetLists;
    return targetLists.lists[static_cast<std::size_t>(target) % 5];
}

bool isCarrier(int operatorNumber, int algorithm)
{
    // Algorithm 4 has 0xA, binary 1010, so operators 2 and 4 give true.
    return (carriers[static_cast<std::size_t>(algorithm) & 7] >> (operatorNumber - 1)) & 1;
}
}  // namespace fm_layout
