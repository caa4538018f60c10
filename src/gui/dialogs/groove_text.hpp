#pragma once

#include <QString>
#include <optional>
#include <vector>

/// A groove as the groove dialog writes and reads it: the typed sequence, the list
/// item texts, the mean speed and the pattern clipboard block of speed effects.
class GrooveText
{
public:
    /// A module file stores each step's ticks and the step count in one byte each.
    static constexpr int maxTicks = 255;
    static constexpr int maxLength = 255;

    /// Reads runs of decimal digits separated by blanks. Refused (no value) for any
    /// other character, for a value above maxTicks or more than maxLength values;
    /// an empty list for an empty text or blanks only.
    static std::optional<std::vector<int>> parse(const QString& text);
    /// Each value in decimal followed by one blank.
    static QString sequence(const std::vector<int>& groove);
    /// The groove number in two upper-case hexadecimal digits, ": " and the sequence.
    static QString grooveItem(int number, const std::vector<int>& groove);
    /// The position in two upper-case hexadecimal digits, ": " and the value.
    static QString valueItem(int position, int value);
    /// The mean ticks per step; 0 for a groove without steps.
    static double mean(const std::vector<int>& groove);
    /// A pattern clipboard block of one effect column pair, one 0F effect per step.
    static QString patternCopy(const std::vector<int>& groove);
};
