/*
 * Turns a macro sequence into one line of text and parses such a line back into values, loops and
 * a release. Writing walks the columns once and puts the release mark, opening brackets, value and
 * closing brackets of a column in that order. Reading eats the text from its front: a helper that
 * recognises an item removes it, and the loop goes on until the text is empty or nothing matches.
 * The running count of values is the column position that brackets and marks record. How a single
 * value looks is left to the rules' callbacks.
 */
#include "gui/instrument_editor/macro_text.hpp"

#include <QRegularExpression>
#include <limits>

namespace
{
const char* releaseMark(int type)
{
    switch (type) {
    case FIXED_RELEASE:
        return "| ";
    case ABSOLUTE_RELEASE:
        return "/ ";
    case RELATIVE_RELEASE:
        return ": ";
    default:
        return "";
    }
}

// A captured number; one that does not fit in 32 bits reads as 0.
int readInt(const QString& digits, bool* fits = nullptr)
{
    bool ok = false;
    const int value = digits.toInt(&ok);
    if (fits) *fits = ok;
    return ok ? value : 0;
}

// The pattern has to be anchored with "^", because the length of the match is cut from position 0
// wherever the match was found.
bool takePattern(QString& text, const QRegularExpression& pattern, QRegularExpressionMatch* match = nullptr)
{
    QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch()) return false;
    text.remove(0, m.capturedLength(0));
    if (match) *match = m;
    return true;
}
}  // namespace

QString writeMacroText(const MacroSequence& sequence, const MacroTokenRules& rules)
{
    QString text;
    std::vector<const MacroLoop*> open;
    std::size_t nextLoop = 0;
    for (int i = 0; i < sequence.length(); ++i) {
        if (sequence.release.getBegin() == i) text += releaseMark(sequence.release.getType());
        // Relies on loops sorted by begin, an enclosing loop before its inner ones, since the
        // index only moves forward. A loop reached after its begin column has passed gets no
        // brackets.
        for (; nextLoop < sequence.loops.size() && sequence.loops[nextLoop].begin <= i; ++nextLoop) {
            if (sequence.loops[nextLoop].begin < i) continue;
            text += "[ ";
            open.push_back(&sequence.loops[nextLoop]);
        }
        text += rules.write(sequence.columns[static_cast<std::size_t>(i)]) + " ";
        // Closes from the innermost loop outwards: loops 0 to 3 and 2 to 3 both end after column 3
        // and give two brackets. A loop played once gets a bare "]", because the reader refuses a
        // count below 2.
        while (!open.empty() && open.back()->end == i) {
            text += "]";
            if (open.back()->times > 1) text += QString::number(open.back()->times);
            text += " ";
            open.pop_back();
        }
    }
    return text;
}

bool readMacroRange(QString& text, int& count, std::vector<SequenceData>& values, int rowCount, int offset)
{
    static const QRegularExpression pattern("^(?<start>-?\\d+) *_ *(?<end>-?\\d+)( *_ *(?<diff>-?\\d+))?");
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch()) return false;
    const long long start = readInt(m.captured("start"));
    const long long end = readInt(m.captured("end"));
    const auto isRow = [&](long long number) { return number - offset >= 0 && number - offset < rowCount; };
    // A refusal leaves text, count and values untouched, so the caller can try another reader on
    // the same text.
    if (!isRow(start) || !isRow(end) || start == end) return false;
    long long step = start < end ? 1 : -1;
    const QString diff = m.captured("diff");
    if (!diff.isEmpty()) {
        bool fits = false;
        step = readInt(diff, &fits);
        // The step must point from start to end; a step of 0 or of the wrong sign would keep the
        // loop below from reaching its end.
        if (!fits || (start < end ? step <= 0 : step >= 0)) return false;
    }
    std::vector<SequenceData> taken;
    // The end is left out here and appended afterwards, so it is present even when the steps jump
    // over it: "0_5_2" with offset 0 gives 0, 2, 4, 5.
    for (long long n = start; start < end ? n < end : n > end; n += step) {
        taken.push_back({static_cast<int>(n - offset), -1, {}});
    }
    taken.push_back({static_cast<int>(end - offset), -1, {}});
    values.insert(values.end(), taken.begin(), taken.end());
    count += static_cast<int>(taken.size());
    text.remove(0, m.capturedLength(0));
    return true;
}

bool readMacroNumber(QString& text, int& count, std::vector<SequenceData>& values, int rowCount, int offset)
{
    static const QRegularExpression pattern("^(-?\\d+)");
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch()) return false;
    // Widened before the subtraction, so that a number near the limits of int cannot overflow.
    // With offset -127, "0" gives row 127.
    const long long row = static_cast<long long>(readInt(m.captured(1))) - offset;
    if (row < 0 || row >= rowCount) return false;
    values.push_back({static_cast<int>(row), -1, {}});
    ++count;
    text.remove(0, m.capturedLength(0));
    return true;
}

std::optional<MacroTextReading> readMacroText(const QString& input, const MacroTokenRules& rules)
{
    static const QRegularExpression openPattern("^\\[");
    static const QRegularExpression closePattern("^\\](\\d*)");
    static const QRegularExpression spacePattern("^ +");
    static const char* marks[] = {"|", "/", ":"};

    if (input.isEmpty()) return std::nullopt;
    QString text = input;
    MacroTextReading reading;
    int count = 0;
    std::vector<std::size_t> open;  // indices into reading.loops

    while (!text.isEmpty()) {
        QRegularExpressionMatch m;
        if (takePattern(text, openPattern)) {
            reading.loops.push_back({count, count, 1});
            open.push_back(reading.loops.size() - 1);
            continue;
        }
        // Digits are a repeat count when they follow the bracket directly: "]3" plays the loop
        // three times, while "] 3" closes it and leaves 3 to the value readers.
        if (takePattern(text, closePattern, &m)) {
            if (open.empty() || count == 0) return std::nullopt;
            MacroLoop& loop = reading.loops[open.back()];
            open.pop_back();
            if (loop.begin == count) return std::nullopt;
            loop.end = count - 1;
            if (!m.captured(1).isEmpty()) {
                bool fits = false;
                const int times = readInt(m.captured(1), &fits);
                if (!fits || times < 2) return std::nullopt;
                loop.times = times;
            }
            reading.closedLoops.push_back(loop);
            continue;
        }
        bool marked = false;
        for (int type = FIXED_RELEASE; type <= RELATIVE_RELEASE; ++type) {
            // The type less one is both the index of the mark and its permission bit, so the
            // release types must stay consecutive from 1 and in the order of the marks.
            if (!(rules.permittedReleaseTypes & (1 << (type - 1))) || !text.startsWith(marks[type - 1])) continue;
            if (reading.release.getType() != NO_RELEASE && reading.release.getBegin() != -1) return std::nullopt;
            reading.release = InstrumentSequenceRelease(type, count);
            text.remove(0, 1);
            marked = true;
            break;
        }
        if (marked) continue;
        // Ranges are tried before single values: a number reader would take the 3 of "3_6" and
        // strand "_6".
        if (readMacroRange(text, count, reading.values, rules.rowCount, rules.rangeOffset)) continue;
        if (rules.read(text, count, reading.values)) continue;
        if (takePattern(text, spacePattern)) continue;
        return std::nullopt;
    }
    if (count == 0 || !open.empty()) return std::nullopt;
    // A mark behind the last value holds a begin equal to count and so points at no column.
    if (reading.release.getType() != NO_RELEASE && reading.release.getBegin() >= count) return std::nullopt;
    return reading;
}
