/*
 * Looks up pattern sizes lazily in a table shared between copies.
 */
#include "gui/pattern_editor/pattern_size_cache.hpp"

#include <utility>

PatternSizeCache::PatternSizeCache(Source newSource, int orderCount)
    : source(std::move(newSource)), orderCount_(orderCount < 0 ? 0 : orderCount),
      sizes(std::make_shared<std::vector<int>>(static_cast<std::size_t>(orderCount_), -1))
{}

int PatternSizeCache::size(int order) const
{
    // A default-made cache has no orders, so it returns here before the null table is
    // dereferenced.
    if (order < 0 || order >= orderCount_ || !source) return 0;
    int& size = (*sizes)[static_cast<std::size_t>(order)];
    if (size < 0) size = static_cast<int>(source(order));
    return size;
}
