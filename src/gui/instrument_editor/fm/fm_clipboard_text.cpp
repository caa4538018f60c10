/*
 * Writes FM values as comma-separated text and reads them back. The format functions share joined
 * for the number lists. The parse functions strip the prefix from a copy, match a pattern of named
 * groups and fetch each group by name; they return nullopt if the pattern does not match. Writing
 * goes by array index and reading by field name, so the name tables must keep the order of the
 * arrays.
 */
#include "gui/instrument_editor/fm/fm_clipboard_text.hpp"
#include <QRegularExpression>
#include <QStringList>

const QString FMClipboardText::envelopePrefix = QStringLiteral("FM_ENVELOPE:");
const QString FMClipboardText::operatorPrefix = QStringLiteral("FM_OPERATOR:");
const QString FMClipboardText::lfoPrefix = QStringLiteral("FM_LFO:");

namespace
{
// The position of a name is the index of its value in Operator and its place in the text. The
// names also become group names in the patterns.
const char* const operatorFields[10] = {"ar", "dr", "sr", "rr", "sl", "tl", "ks", "ml", "dt", "ssgeg"};

/// The ten groups of one operator, named with the suffix (empty or "1" to "4").
QString operatorPattern(const QString& suffix)
{
    QStringList groups;
    for (const char* field : operatorFields) {
        // Only the last field accepts a minus sign, since -1 means off there. A negative number in
        // another field makes the whole match fail.
        const QString digits = (QString(field) == "ssgeg") ? "-?\\d+" : "\\d+";
        groups << QString("(?<%1%2>%3)").arg(field, suffix, digits);
    }
    return groups.join(',');
}

// A group that captured nothing also gives 0, because toInt reports failure for it.
int number(const QRegularExpressionMatch& match, const QString& name)
{
    bool ok = false;
    const int value = match.captured(name).toInt(&ok);
    return ok ? value : 0;
}

// The suffix must be one the pattern was built with: with "2" the first value comes from the group
// ar2.
FMClipboardText::Operator readOperator(const QRegularExpressionMatch& match, const QString& suffix)
{
    FMClipboardText::Operator op{};
    for (int i = 0; i < 10; ++i)
        op[i] = number(match, operatorFields[i] + suffix);
    return op;
}

QString joined(const int* values, int count)
{
    QStringList parts;
    for (int i = 0; i < count; ++i)
        parts << QString::number(values[i]);
    return parts.join(',');
}
}  // namespace

QString FMClipboardText::formatOperator(const Operator& op) { return joined(op.data(), 10); }

QString FMClipboardText::formatEnvelope(const Envelope& env)
{
    // Each arg call fills the lowest place markers left, so the order of the chain is the order of
    // the text. FB 4 and AL 2 give a first line ending in "4,2,", followed by one line for each
    // operator.
    return QString("%1%2,%3,\n%4,\n%5,\n%6,\n%7,")
        .arg(envelopePrefix)
        .arg(env.fb)
        .arg(env.al)
        .arg(formatOperator(env.operators[0]), formatOperator(env.operators[1]), formatOperator(env.operators[2]),
             formatOperator(env.operators[3]));
}

QString FMClipboardText::formatLFO(const LFO& lfo) { return lfoPrefix + joined(lfo.data(), 8); }

std::optional<FMClipboardText::Envelope> FMClipboardText::parseEnvelope(const QString& clipboard)
{
    // The optional white space between operators takes in the line breaks written by
    // formatEnvelope; inside an operator no space is allowed. The last comma may be absent.
    static const QRegularExpression pattern("^(?<fb>\\d+),(?<al>\\d+),\\s*" + operatorPattern("1") + ",\\s*" +
                                            operatorPattern("2") + ",\\s*" + operatorPattern("3") + ",\\s*" +
                                            operatorPattern("4") + ",?\\s*");
    // A copy is needed because remove changes the string in place.
    QString text = clipboard;
    const QRegularExpressionMatch match = pattern.match(text.remove(envelopePrefix));
    if (!match.hasMatch()) return std::nullopt;
    Envelope env;
    env.fb = number(match, "fb");
    env.al = number(match, "al");
    for (int n = 0; n < 4; ++n)
        env.operators[n] = readOperator(match, QString::number(n + 1));
    return env;
}

std::optional<FMClipboardText::Operator> FMClipboardText::parseOperator(const QString& clipboard)
{
    static const QRegularExpression pattern("^" + operatorPattern(""));
    QString text = clipboard;
    // A text of another kind keeps its own prefix, and since that does not start with a digit the
    // match fails.
    const QRegularExpressionMatch match = pattern.match(text.remove(operatorPrefix));
    if (!match.hasMatch()) return std::nullopt;
    return readOperator(match, "");
}

std::optional<FMClipboardText::LFO> FMClipboardText::parseLFO(const QString& clipboard)
{
    static const QRegularExpression pattern(
        "^(?<freq>\\d+),(?<pms>\\d+),(?<ams>\\d+),(?<cnt>\\d+),(?<am1>\\d+),(?<am2>\\d+),(?<am3>\\d+),(?<am4>\\d+)");
    // This order decides the index of each value in LFO and must agree with what formatLFO writes.
    static const char* const names[8] = {"freq", "pms", "ams", "cnt", "am1", "am2", "am3", "am4"};
    QString text = clipboard;
    const QRegularExpressionMatch match = pattern.match(text.remove(lfoPrefix));
    if (!match.hasMatch()) return std::nullopt;
    LFO lfo{};
    for (int i = 0; i < 8; ++i)
        lfo[i] = number(match, names[i]);
    return lfo;
}
