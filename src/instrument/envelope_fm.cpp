/*
 * Holds an FM envelope as a map from parameter to value plus a four-bit operator mask. One static
 * default table fills new envelopes, restores cleared ones and is the yardstick for isEdited, so
 * the three agree. The map gets its full key set on construction and is afterwards changed through
 * at() or replaced whole.
 */
#include "instrument/envelope_fm.hpp"

#include <utility>

namespace
{
using P = FMEnvelopeParameter;

const std::unordered_map<FMEnvelopeParameter, int>& defaultParameters()
{
    // Operators 1 and 3 start quieter (TL 32) so that the default algorithm 4
    // sounds a plain tone instead of a heavily modulated one.
    static const std::unordered_map<FMEnvelopeParameter, int> table = {
        {P::AL, 4},   {P::FB, 0},   {P::AR1, 31}, {P::DR1, 0},     {P::SR1, 0},     {P::RR1, 7},     {P::SL1, 0},
        {P::TL1, 32}, {P::KS1, 0},  {P::ML1, 0},  {P::DT1, 0},     {P::AR2, 31},    {P::DR2, 0},     {P::SR2, 0},
        {P::RR2, 7},  {P::SL2, 0},  {P::TL2, 0},  {P::KS2, 0},     {P::ML2, 0},     {P::DT2, 0},     {P::AR3, 31},
        {P::DR3, 0},  {P::SR3, 0},  {P::RR3, 7},  {P::SL3, 0},     {P::TL3, 32},    {P::KS3, 0},     {P::ML3, 0},
        {P::DT3, 0},  {P::AR4, 31}, {P::DR4, 0},  {P::SR4, 0},     {P::RR4, 7},     {P::SL4, 0},     {P::TL4, 0},
        {P::KS4, 0},  {P::ML4, 0},  {P::DT4, 0},  {P::SSGEG1, -1}, {P::SSGEG2, -1}, {P::SSGEG3, -1}, {P::SSGEG4, -1}};
    return table;
}
}  // namespace

EnvelopeFM::EnvelopeFM(int newNumber)
    : AbstractInstrumentProperty(newNumber), parameters(defaultParameters()), operatorMask(0b1111)
{}

int EnvelopeFM::getParameterValue(FMEnvelopeParameter param) const { return parameters.at(param); }

// With operator[] an unknown key would be added to the map and leave it unequal to the defaults;
// at() raises instead. The value is stored as given, with no range check.
void EnvelopeFM::setParameterValue(FMEnvelopeParameter param, int value) { parameters.at(param) = value; }

bool EnvelopeFM::getOperatorEnabled(int operatorIndex) const
{
    return operatorMask.test(static_cast<std::size_t>(operatorIndex));
}

void EnvelopeFM::setOperatorEnabled(int operatorIndex, bool enabled)
{
    operatorMask.set(static_cast<std::size_t>(operatorIndex), enabled);
}

// Compares present values, so moving TL1 from 32 to 40 and back gives false again. One disabled
// operator is enough for true.
bool EnvelopeFM::isEdited() const { return parameters != defaultParameters() || !operatorMask.all(); }

void EnvelopeFM::clearParameters()
{
    parameters = defaultParameters();
    operatorMask.set();
}

std::unique_ptr<EnvelopeFM> EnvelopeFM::clone() const
{
    auto copy = std::make_unique<EnvelopeFM>(*this);
    // Copying also duplicates the base's user list. Without this step the copy would count as used
    // by instruments that never registered with it.
    copy->clearUserInstruments();
    return copy;
}

bool EnvelopeFM::operator==(const EnvelopeFM& other) const
{
    // Number and users are left out, so envelopes 1 and 7 are equal when their content matches.
    return parameters == other.parameters && operatorMask == other.operatorMask;
}
