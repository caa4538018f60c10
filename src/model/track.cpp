/*
 * Keeps one channel's order list in step with its fixed set of patterns. The list holds pattern
 * numbers, and a pattern's number is also its index in patterns, so a lookup by order reads the
 * list and then indexes directly. Methods that add, replace or remove an entry adjust the used
 * counts with it, and findFreePattern relies on those counts to pick a pattern for
 * insertOrderBelow and clonePattern. The bulk edits walk the patterns themselves, not the order
 * list.
 */
#include "model/track.hpp"

#include <utility>

Track::Track(int32_t number, SoundSource source, int32_t channelInSource, std::size_t defaultPatternSize)
    : descriptor{number, source, channelInSource}, orderList{0}, effectDisplayWidth(0), visible(true)
{
    patterns.reserve(patternCount);
    for (int n = 0; n < patternCount; ++n)
        patterns.emplace_back(n, defaultPatternSize);
    // Counts the one entry the order list starts with; without it findFreePattern could hand out
    // pattern 0 while an order names it.
    patterns.front().increaseUsedCount();
}

TrackDescriptor Track::getDescriptor() const { return descriptor; }

void Track::setDescriptor(int32_t number, SoundSource source, int32_t channelInSource)
{
    descriptor = {number, source, channelInSource};
}

std::size_t Track::getOrderSize() const { return orderList.size(); }

bool Track::canAddOrder() const { return orderList.size() < maxOrderCount; }

OrderCell Track::getOrderCell(int order) const
{
    return {descriptor, order, orderList.at(static_cast<std::size_t>(order))};
}

Pattern& Track::getPattern(int patternNumber) { return patterns.at(static_cast<std::size_t>(patternNumber)); }

const Pattern& Track::getPattern(int patternNumber) const
{
    return patterns.at(static_cast<std::size_t>(patternNumber));
}

Pattern& Track::getPatternFromOrder(int order) { return getPattern(orderList.at(static_cast<std::size_t>(order))); }

const Pattern& Track::getPatternFromOrder(int order) const
{
    return getPattern(orderList.at(static_cast<std::size_t>(order)));
}

int Track::findFreePattern() const
{
    for (const Pattern& pattern : patterns) {
        // Both tests are needed: a pattern no order names can still hold events, which
        // clonePattern would overwrite and a new order would play.
        if (pattern.getUsedCount() == 0 && !pattern.hasEvent()) return pattern.getNumber();
    }
    return noFreePattern;
}

void Track::registerPatternToOrder(int order, int patternNumber)
{
    int& entry = orderList.at(static_cast<std::size_t>(order));
    Pattern& newPattern = getPattern(patternNumber);
    Pattern& oldPattern = getPattern(entry);
    // The lookups above come first, so a number out of range throws before any count changes.
    if (&newPattern == &oldPattern) return;
    newPattern.increaseUsedCount();
    oldPattern.decreaseUsedCount();
    entry = patternNumber;
}

Pattern& Track::insertOrderBelow(int order)
{
    // Any order but inFront must exist.
    if (order != inFront) static_cast<void>(orderList.at(static_cast<std::size_t>(order)));

    const int freePattern = findFreePattern();
    Pattern& placed = patterns[static_cast<std::size_t>(freePattern == noFreePattern ? patternCount - 1 : freePattern)];
    // Naming the pattern may allocate its steps: do it before the list changes.
    placed.increaseUsedCount();
    // Order 2 puts the new entry at index 3; inFront (-1) puts it at index 0.
    orderList.insert(orderList.begin() + (order + 1), placed.getNumber());
    return placed;
}

void Track::deleteOrder(int order)
{
    // Looked up before the size test, so a bad order throws even when only one order remains.
    Pattern& pattern = getPatternFromOrder(order);
    if (orderList.size() <= 1) return;
    pattern.decreaseUsedCount();
    orderList.erase(orderList.begin() + order);
}

void Track::swapOrder(int orderA, int orderB)
{
    // The same numbers stay in the list, so no used count changes.
    std::swap(orderList.at(static_cast<std::size_t>(orderA)), orderList.at(static_cast<std::size_t>(orderB)));
}

int Track::clonePattern(int patternNumber)
{
    const int target = findFreePattern();
    if (target == noFreePattern) return patternNumber;
    // The copy is finished before the target is overwritten. The order list is not touched: the
    // caller must register the returned number for it to play.
    Pattern copy = getPattern(patternNumber).clone(target);
    patterns[static_cast<std::size_t>(target)] = std::move(copy);
    return target;
}

void Track::changeDefaultPatternSize(std::size_t size)
{
    for (Pattern& pattern : patterns)
        pattern.changeSize(size);
}

void Track::transpose(int semitones, const std::vector<int>& excludedInstruments)
{
    for (Pattern& pattern : patterns)
        pattern.transpose(semitones, excludedInstruments);
}

void Track::clearUnusedPatterns()
{
    for (Pattern& pattern : patterns) {
        if (pattern.getUsedCount() == 0 && pattern.hasEvent()) pattern.clear();
    }
}

void Track::replaceDuplicateInstrumentsInPatterns(const std::unordered_map<int, int>& replacements)
{
    for (Pattern& pattern : patterns) {
        if (!pattern.hasEvent()) continue;
        const int playedSteps = static_cast<int>(pattern.getEffectiveSize());
        for (int i = 0; i < playedSteps; ++i) {
            Step& step = pattern.getStep(i);
            // Each step is looked up once, so chains are not followed: with 3 to 2 and 2 to 1, a
            // step holding 3 ends as 2.
            const auto replacement = replacements.find(step.getInstrumentNumber());
            if (replacement != replacements.end()) step.setInstrumentNumber(replacement->second);
        }
    }
}

std::vector<int> Track::getEditedPatternIndices() const
{
    std::vector<int> indices;
    for (const Pattern& pattern : patterns) {
        if (pattern.hasEvent()) indices.push_back(pattern.getNumber());
    }
    return indices;
}

std::set<int> Track::getRegisteredInstruments() const
{
    std::set<int> instruments;
    for (const Pattern& pattern : patterns)
        instruments.merge(pattern.getRegisteredInstruments());
    return instruments;
}

std::size_t Track::getEffectDisplayWidth() const { return effectDisplayWidth; }

void Track::setEffectDisplayWidth(std::size_t width) { effectDisplayWidth = width; }

bool Track::isVisible() const { return visible; }

void Track::setVisibility(bool shown) { visible = shown; }
