/*
 * Computes reshaped grooves as new vectors and signals a refusal with nullopt, so a caller can
 * keep its old groove. Expand and pad split values in two, shrink joins pairs, and generate
 * spreads a total.
 */
#include "gui/dialogs/groove_transformations.hpp"

#include <algorithm>
#include "gui/dialogs/groove_text.hpp"

namespace
{
// 127 values double to 254 and fit; 128 would give 256.
bool doubledFits(const std::vector<int>& groove) { return groove.size() * 2 <= GrooveText::maxLength; }
}  // namespace

std::optional<std::vector<int>> GrooveTransformations::expand(const std::vector<int>& groove)
{
    // A 1 would split into 1 and 0, leaving a step without ticks.
    if (!doubledFits(groove) || std::find(groove.begin(), groove.end(), 1) != groove.end()) return std::nullopt;
    std::vector<int> expanded;
    for (int value : groove) {
        // The larger half goes first: 7 becomes 4 3.
        expanded.push_back(value - value / 2);
        expanded.push_back(value / 2);
    }
    return expanded;
}

std::optional<std::vector<int>> GrooveTransformations::shrink(const std::vector<int>& groove)
{
    // An even count also guarantees that groove[i + 1] exists below.
    if (groove.size() % 2 != 0) return std::nullopt;
    std::vector<int> shrunk;
    for (std::size_t i = 0; i < groove.size(); i += 2) {
        const int sum = groove[i] + groove[i + 1];
        if (sum > GrooveText::maxTicks) return std::nullopt;
        shrunk.push_back(sum);
    }
    return shrunk;
}

std::optional<std::vector<int>> GrooveTransformations::generate(int ticks, int steps)
{
    if (steps < 1 || ticks < steps) return std::nullopt;
    // Position steps - k holds floor(k N / D) - floor((k - 1) N / D): the values add up
    // to N and the remainders land from the back.
    std::vector<int> generated(static_cast<std::size_t>(steps));
    // 7 ticks over 3 steps give 3 2 2.
    for (int k = 1; k <= steps; ++k)
        generated[static_cast<std::size_t>(steps - k)] = k * ticks / steps - (k - 1) * ticks / steps;
    return generated;
}

std::optional<std::vector<int>> GrooveTransformations::pad(const std::vector<int>& groove, int amount)
{
    if (!doubledFits(groove) ||
        std::any_of(groove.begin(), groove.end(), [amount](int value) { return value <= amount; }))
        return std::nullopt;
    std::vector<int> padded;
    for (int value : groove) {
        padded.push_back(value - amount);
        padded.push_back(amount);
    }
    return padded;
}
