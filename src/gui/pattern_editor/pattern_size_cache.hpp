#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

/// The pattern size of each order of the song, asked of the controller at most once per
/// order. The controller scans every step at the order to answer, so a paint or an event
/// makes one cache and every row drawn or walked reads from it. Copies share what was
/// asked.
class PatternSizeCache
{
public:
    using Source = std::function<std::size_t(int order)>;

    PatternSizeCache() = default;
    PatternSizeCache(Source newSource, int orderCount);

    /// False for a default-made cache, which knows no song.
    bool isValid() const { return sizes != nullptr; }
    int orderCount() const { return orderCount_; }
    int lastOrder() const { return orderCount_ - 1; }
    /// 0 for an order outside the song.
    int size(int order) const;

private:
    Source source;
    int orderCount_ = 0;
    std::shared_ptr<std::vector<int>> sizes;  // -1: not asked yet
};
