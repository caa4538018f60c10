#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <vector>
#include "gui/instrument_editor/macro_sequence.hpp"

/// How one kind of sequence editor writes and reads its value tokens.
struct MacroTokenRules
{
    /// The token of one column.
    std::function<QString(const SequenceData&)> write;
    /// Reads one value token at the start of the text: on success appends to the values,
    /// adds to the count, removes the token from the text and answers true.
    std::function<bool(QString& text, int& count, std::vector<SequenceData>& values)> read;
    /// Values of a range lie in 0 to rowCount - 1 after `rangeOffset` is taken off.
    int rowCount = 0;
    int rangeOffset = 0;
    /// Release marks read: 1 "|" fixed, 2 "/" absolute, 4 ":" relative.
    int permittedReleaseTypes = 1;
};

/// A text that was read in full: its values, loops (in the order of their opening
/// brackets), the loops in the order they were closed, and its release.
struct MacroTextReading
{
    std::vector<SequenceData> values;
    std::vector<MacroLoop> loops;
    std::vector<MacroLoop> closedLoops;
    InstrumentSequenceRelease release;
};

/// The one-line text of a sequence: values, "[ ... ]n" loops and a release mark before
/// the first value of the release, each item followed by one space.
QString writeMacroText(const MacroSequence& sequence, const MacroTokenRules& rules);
/// Reads a text written as above (spaces between items optional, ranges "a_b" and
/// "a_b_step" allowed); nothing when the text is not valid.
std::optional<MacroTextReading> readMacroText(const QString& input, const MacroTokenRules& rules);

/// Reads a range "start_end" or "start_end_step" at the start of the text.
bool readMacroRange(QString& text, int& count, std::vector<SequenceData>& values, int rowCount, int offset);
/// Reads a signed decimal value with the offset taken off.
bool readMacroNumber(QString& text, int& count, std::vector<SequenceData>& values, int rowCount, int offset);
