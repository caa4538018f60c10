#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <unordered_map>
#include <vector>

#include "model/order_cell.hpp"
#include "model/pattern.hpp"
#include "model/sound_source.hpp"
#include "model/track_descriptor.hpp"

// One column of a song's grid: all 256 patterns one channel can play, and the
// order list that says which of them plays at each order.
//
// The patterns exist for the track's whole life, so adding an order never
// creates one; it only looks for a free one. An untouched pattern costs next to
// nothing until it is written or named by an order. The used count of every
// pattern always equals the number of order-list entries that name it.
class Track
{
public:
    static constexpr int patternCount = 256;
    static constexpr std::size_t maxOrderCount = 256;

    // One order naming pattern 0; every pattern of the default size.
    Track(int32_t number, SoundSource source, int32_t channelInSource, std::size_t defaultPatternSize);

    TrackDescriptor getDescriptor() const;
    void setDescriptor(int32_t number, SoundSource source, int32_t channelInSource);

    std::size_t getOrderSize() const;
    bool canAddOrder() const;
    // Checked accesses throw std::out_of_range.
    OrderCell getOrderCell(int order) const;
    Pattern& getPattern(int patternNumber);
    const Pattern& getPattern(int patternNumber) const;
    Pattern& getPatternFromOrder(int order);
    const Pattern& getPatternFromOrder(int order) const;

    // What findFreePattern gives when every pattern is named or holds an event.
    static constexpr int noFreePattern = -1;
    // The order that insertOrderBelow takes to place the new order in front.
    static constexpr int inFront = -1;

    // The lowest pattern that no order names and that holds no event, or noFreePattern.
    int findFreePattern() const;

    void registerPatternToOrder(int order, int patternNumber);
    // Places the lowest free pattern (pattern 255 when none is free) right after
    // the order; inFront places it in front. Does not test the 256-order limit.
    Pattern& insertOrderBelow(int order);
    // The last remaining order is never deleted: a track always has one.
    void deleteOrder(int order);
    void swapOrder(int orderA, int orderB);
    // Copies the pattern onto the lowest free pattern and returns that number;
    // returns the source number unchanged when no pattern is free.
    int clonePattern(int patternNumber);

    void changeDefaultPatternSize(std::size_t size);
    void transpose(int semitones, const std::vector<int>& excludedInstruments);
    // Empties the patterns that no order names but that hold events.
    void clearUnusedPatterns();
    // Within each pattern's effective size only: what is never played is left.
    void replaceDuplicateInstrumentsInPatterns(const std::unordered_map<int, int>& replacements);
    std::vector<int> getEditedPatternIndices() const;
    std::set<int> getRegisteredInstruments() const;

    // 0 to 3 for one to four visible effect columns in the pattern editor.
    std::size_t getEffectDisplayWidth() const;
    void setEffectDisplayWidth(std::size_t width);
    bool isVisible() const;
    void setVisibility(bool shown);

private:
    TrackDescriptor descriptor;
    std::vector<int> orderList;
    std::vector<Pattern> patterns;
    std::size_t effectDisplayWidth;
    bool visible;
};
