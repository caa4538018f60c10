/*
 * Implements the less frequent paths of a pattern step: copying, effect ids that are not two
 * characters long, and the test for emptiness. A column's bit in otherLengthColumns decides which
 * of the two id stores is valid for it.
 */
#include "model/step.hpp"

#include <stdexcept>

namespace
{
constexpr char emptyIdChar = '-';
}  // namespace

Step::Step()
    : shortIds{{{emptyIdChar, emptyIdChar},
                {emptyIdChar, emptyIdChar},
                {emptyIdChar, emptyIdChar},
                {emptyIdChar, emptyIdChar}}},
      otherLengthColumns(0), effectValues{-1, -1, -1, -1}, note(-1), instrument(-1), volume(-1)
{}

// The separately allocated ids are duplicated, so two steps never share them; most steps have none
// and copy without allocating.
Step::Step(const Step& other)
    : shortIds(other.shortIds), otherLengthColumns(other.otherLengthColumns), effectValues(other.effectValues),
      note(other.note), instrument(other.instrument), volume(other.volume),
      otherLengthIds(other.otherLengthIds ? std::make_unique<OtherLengthIds>(*other.otherLengthIds) : nullptr)
{}

Step& Step::operator=(const Step& other)
{
    // The copy is completed before the move assignment, so a failed allocation leaves this step
    // unchanged.
    if (this != &other) *this = Step(other);
    return *this;
}

std::string Step::getEffectId(int column) const { return std::string(getEffectIdView(column)); }

// Expects a column already checked. Storing two characters clears the column's bit, and the
// allocation is released once no column needs it.
void Step::setOtherLengthEffectId(std::size_t column, std::string_view id)
{
    const auto bit = static_cast<uint8_t>(1u << column);
    if (id.size() == 2) {
        shortIds[column] = {id[0], id[1]};
        otherLengthColumns = static_cast<uint8_t>(otherLengthColumns & ~bit);
        if (otherLengthColumns == 0) otherLengthIds.reset();
        return;
    }
    if (!otherLengthIds) otherLengthIds = std::make_unique<OtherLengthIds>();
    (*otherLengthIds)[column] = std::string(id);
    otherLengthColumns = static_cast<uint8_t>(otherLengthColumns | bit);
}

// A set bit alone counts as an event, even for an empty string, so the loop only sees columns
// whose short id is valid.
bool Step::hasEvent() const
{
    if (note != -1 || instrument != -1 || volume != -1 || otherLengthColumns != 0) return true;
    for (std::size_t column = 0; column < shortIds.size(); ++column) {
        if (shortIds[column][0] != emptyIdChar || shortIds[column][1] != emptyIdChar || effectValues[column] != -1)
            return true;
    }
    return false;
}

void Step::clear() { *this = Step(); }

void Step::throwColumnError(std::size_t column)
{
    // Word for word the text of the standard library's own checked access: callers
    // compare the message, so it must not change.
    throw std::out_of_range("array::at: __n (which is " + std::to_string(column) + ") >= _Nm (which is " +
                            std::to_string(effectColumnCount) + ")");
}
