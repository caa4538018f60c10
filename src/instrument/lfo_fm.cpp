/*
 * Keeps the LFO parameters in a map that starts as a copy of one shared default table, against
 * which edits are detected and to which clearing returns.
 */
#include "instrument/lfo_fm.hpp"

namespace
{
using P = LFOFMParameter;

const std::unordered_map<LFOFMParameter, int>& defaultParameters()
{
    static const std::unordered_map<LFOFMParameter, int> table = {{P::FREQ, 0}, {P::AMS, 0}, {P::PMS, 0}, {P::COUNT, 0},
                                                                  {P::AM1, 0},  {P::AM2, 0}, {P::AM3, 0}, {P::AM4, 0}};
    return table;
}
}  // namespace

LFOFM::LFOFM(int newNumber) : AbstractInstrumentProperty(newNumber), parameters(defaultParameters()) {}

int LFOFM::getParameterValue(LFOFMParameter param) const { return parameters.at(param); }

// Using at() keeps the key set fixed, so map equality depends on values alone: setting FREQ to 5
// and back to 0 leaves the LFO unedited.
void LFOFM::setParameterValue(LFOFMParameter param, int value) { parameters.at(param) = value; }

bool LFOFM::isEdited() const { return parameters != defaultParameters(); }

void LFOFM::clearParameters() { parameters = defaultParameters(); }

std::unique_ptr<LFOFM> LFOFM::clone() const
{
    auto copy = std::make_unique<LFOFM>(*this);
    copy->clearUserInstruments();
    return copy;
}

bool LFOFM::operator==(const LFOFM& other) const { return parameters == other.parameters; }
