#include "gui/dialogs/configuration/envelope_text_order.hpp"

#include <algorithm>

void sortByName(std::vector<FMEnvelopeText>& texts)
{
    // std::string compares its characters as unsigned char.
    std::sort(texts.begin(), texts.end(),
              [](const FMEnvelopeText& a, const FMEnvelopeText& b) { return a.name < b.name; });
}
