/*
 * Turns an editor's signals into text lines that a test can compare as one list, so both their
 * content and their order are checked. Handing the lines over also empties the log, which makes
 * each comparison cover just the steps since the last one. The helpers load values, show an editor
 * with its layout finished, and type into its text line with real key events.
 */
#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <memory>
#include "gui/instrument_editor/visualized_instrument_macro_editor.hpp"
#include "settings/color_palette.hpp"

namespace macro_test
{
/// Every signal of an editor, written as one short line each, in order.
struct SignalLog
{
    QStringList lines;

    // The connections capture this and have no context object, so they last as long as the editor.
    // The log must stay where it was built, and no signal may come after it is gone.
    explicit SignalLog(VisualizedInstrumentMacroEditor& editor)
    {
        using E = VisualizedInstrumentMacroEditor;
        QObject::connect(&editor, &E::sequenceDataChanged,
                         [this](int row, int col) { lines << QString("changed %1 %2").arg(row).arg(col); });
        QObject::connect(&editor, &E::sequenceDataAdded,
                         [this](int row, int col) { lines << QString("added %1 %2").arg(row).arg(col); });
        QObject::connect(&editor, &E::sequenceDataRemoved, [this] { lines << "removed"; });
        QObject::connect(&editor, &E::loopCleared, [this] { lines << "cleared"; });
        QObject::connect(&editor, &E::loopAdded, [this](const InstrumentSequenceLoop& l) {
            lines << QString("loopAdded %1 %2 %3").arg(l.getBegin()).arg(l.getEnd()).arg(l.getTimes());
        });
        QObject::connect(&editor, &E::loopRemoved,
                         [this](int b, int e) { lines << QString("loopRemoved %1 %2").arg(b).arg(e); });
        QObject::connect(&editor, &E::loopChanged, [this](int pb, int pe, const InstrumentSequenceLoop& l) {
            lines << QString("loopChanged %1 %2 -> %3 %4 %5")
                         .arg(pb)
                         .arg(pe)
                         .arg(l.getBegin())
                         .arg(l.getEnd())
                         .arg(l.getTimes());
        });
        QObject::connect(&editor, &E::releaseChanged, [this](const InstrumentSequenceRelease& r) {
            lines << QString("release %1 %2").arg(r.getType()).arg(r.getBegin());
        });
    }

    QStringList take()
    {
        QStringList taken = lines;
        lines.clear();
        return taken;
    }
};

/// Shows the editor at a given size with the default palette, its panel laid out.
inline void showEditor(VisualizedInstrumentMacroEditor& editor, QSize size = {400, 300})
{
    editor.setColorPalette(std::make_shared<ColorPalette>());
    editor.resize(size);
    editor.show();
    (void)QTest::qWaitForWindowExposed(&editor);
    // Works off pending layout and paint events, so the cell and strip rectangles are final when a
    // test aims at them.
    QApplication::processEvents();
}

/// Types a whole line into the editor's text form and finishes editing.
inline void enterText(VisualizedInstrumentMacroEditor& editor, const QString& text)
{
    QLineEdit* line = editor.lineEdit();
    line->setFocus();
    line->selectAll();
    // Typing replaces the selected text, but an empty string sends no key at all and would leave
    // the old line standing; Delete clears it instead.
    if (text.isEmpty()) {
        QTest::keyClick(line, Qt::Key_Delete);
    } else {
        QTest::keyClicks(line, text);
    }
    QTest::keyClick(line, Qt::Key_Return);
}

/// Fills the editor with the values, as a page loads them.
inline void fill(VisualizedInstrumentMacroEditor& editor, const std::vector<int>& rows)
{
    editor.clearData();
    for (int row : rows)
        editor.addSequenceData(row);
}
}  // namespace macro_test
