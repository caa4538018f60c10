/*
 * Sets up 96 rows around row 48, the zero offset, and lets the current sequence type decide how a
 * row is written: as a note name for FIXED_SEQUENCE, otherwise as a signed offset. For the fixed
 * type, interpretToken reads back the names that convertDataToText writes, so the two must change
 * together.
 */
#include "gui/instrument_editor/arpeggio_macro_editor.hpp"

#include <QRegularExpression>
#include "gui/display_names/note_name_tables.hpp"
#include "instrument/sequence_type.hpp"

namespace
{
// Instrument editors spell notes in the key every song starts with.
constexpr int editorKeySignature = 6;

// Row 0 gives "-48", row 48 "+0" and row 95 "+47".
QString offsetLabel(int row) { return QString::asprintf("%+d", row - 48); }
}  // namespace

ArpeggioMacroEditor::ArpeggioMacroEditor(QWidget* parent) : VisualizedInstrumentMacroEditor(parent)
{
    setMaximumDisplayedRowCount(15);
    setDefaultRow(48);
    setLabelsOmitted(true);
    for (int row = 0; row < 96; ++row)
        addRow(offsetLabel(row), false);
    updateLabelWidth();
    // Seven above the default row 48, which is thus the middle one of 15 rows counted down from
    // here.
    setUpperRow(55);
    setValueOffset(-48);
    setSequenceType(ABSOLUTE_SEQUENCE);
}

void ArpeggioMacroEditor::onNoteNamesUpdated()
{
    updateLabels();
    updateText();
}

void ArpeggioMacroEditor::updateLabels()
{
    const NoteNameTables& names = NoteNameTables::getManager();
    for (int row = 0; row < 96; ++row) {
        setRowLabel(row, getSequenceType() == FIXED_SEQUENCE ? names.getNoteString(row, editorKeySignature)
                                                             : offsetLabel(row));
    }
}

QString ArpeggioMacroEditor::convertDataToText(const SequenceData& entry)
{
    if (getSequenceType() == FIXED_SEQUENCE) {
        return NoteNameTables::getManager().getNoteString(entry.row, editorKeySignature);
    }
    return VisualizedInstrumentMacroEditor::convertDataToText(entry);
}

bool ArpeggioMacroEditor::interpretToken(QString& text, int& count, std::vector<SequenceData>& values)
{
    if (getSequenceType() != FIXED_SEQUENCE)
        return VisualizedInstrumentMacroEditor::interpretToken(text, count, values);
    const NoteNameTables& names = NoteNameTables::getManager();
    for (int note = 0; note < 12; ++note) {
        // Note names are matched literally ("C#" has no special character for a pattern
        // after escaping, and "-" fills a one-letter name).
        const QString name = QString("%1").arg(names.getNoteName(note, editorKeySignature), -2, QChar('-'));
        // The caret ties the match to the start of the text, where the next token is taken from.
        const QRegularExpression pattern("^" + QRegularExpression::escape(name) + "([0-7])");
        const QRegularExpressionMatch m = pattern.match(text);
        if (!m.hasMatch()) continue;
        // Note index 4 with octave 3 gives row 40; index 11 with octave 7 gives 95, the last row.
        values.push_back({note + 12 * m.captured(1).toInt(), -1, {}});
        ++count;
        text.remove(0, m.capturedLength(0));
        return true;
    }
    // No name matched, and text, count and values are still as they were passed in.
    return false;
}

int ArpeggioMacroEditor::rangeOffset() const
{
    return getSequenceType() == FIXED_SEQUENCE ? 0 : VisualizedInstrumentMacroEditor::rangeOffset();
}
