#pragma once

#include <vector>
#include "settings/fm_envelope_text.hpp"

/// Sorts the formats by name, comparing the UTF-8 bytes as unsigned values (a name that
/// begins a longer one first); equal names come in no particular order.
void sortByName(std::vector<FMEnvelopeText>& texts);
