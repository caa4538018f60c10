#pragma once

#include <cstdint>
#include <vector>
#include "instrument/envelope_fm.hpp"
#include "instrument/instrument_fm.hpp"

/// Where the FM envelope parameters sit: which operator, which register, and which
/// operators an algorithm sends to the output.
namespace fm_layout
{
/// The nine per-operator parameters, in their numbering order.
enum class OperatorParameter : int
{
    AR = 0,
    DR,
    SR,
    RR,
    SL,
    TL,
    KS,
    ML,
    DT
};

/// Operator 1 to 4.
FMEnvelopeParameter operatorParameter(int operatorNumber, OperatorParameter kind);

/// Operator 1 to 4 of a per-operator parameter (AR1 to DT4, SSG-EG 1 to 4); 0 for AL and FB.
int operatorOf(FMEnvelopeParameter param);
/// The kind of AR1 to DT4; meaningless for the others.
OperatorParameter kindOf(FMEnvelopeParameter param);

/// Register offset of operator 1 to 4 within a channel (the chip orders them 1, 3, 2, 4).
std::uint32_t operatorRegisterOffset(int operatorNumber);

/// The parameters a track of the given operator target drives: everything for the
/// whole channel, AL, FB and operator 1's for OP1, the operator's own for OP2 to OP4.
const std::vector<FMEnvelopeParameter>& parametersOf(FMOperatorTarget target);

/// Whether operator 1 to 4 is a carrier under algorithm 0 to 7 (the algorithm is masked).
bool isCarrier(int operatorNumber, int algorithm);

/// Operator index 0 to 3 of an operator target OP1 to OP4.
inline int operatorIndexOf(FMOperatorTarget target) { return static_cast<int>(target) - 1; }
}  // namespace fm_layout
