#pragma once

#include <optional>
#include <vector>

/// The four reshapings of a groove offered by the groove dialog. Each returns the new
/// groove, or no value when it is refused; the groove given is not changed. Results
/// stay within what a module file stores (GrooveText::maxTicks and maxLength).
class GrooveTransformations
{
public:
    /// Each value v becomes v - v / 2 then v / 2. Refused when a value is 1 or the
    /// groove would grow past the longest storable one.
    static std::optional<std::vector<int>> expand(const std::vector<int>& groove);
    /// Each pair of values becomes their sum. Refused for an odd count or a sum above
    /// the largest storable value.
    static std::optional<std::vector<int>> shrink(const std::vector<int>& groove);
    /// `ticks` spread over `steps` values as evenly as whole ticks allow (each is the
    /// quotient rounded down or up). Refused when there are fewer ticks than steps.
    static std::optional<std::vector<int>> generate(int ticks, int steps);
    /// Each value v becomes v - amount then amount. Refused when a value is not above
    /// the amount or the groove would grow past the longest storable one.
    static std::optional<std::vector<int>> pad(const std::vector<int>& groove, int amount);
};
