/*
 * Builds and names the widgets that several FM editor pages share, and fills the selectors and
 * editor rows that depend on the parameter numbering. The small builders are combined by the
 * larger ones: targetedSequenceGroup() puts an editGroup() box below the selector row of
 * selectorGroup(). Most widgets get an object name, in many cases derived from a prefix, so a
 * changed prefix changes the names of a whole group. The numbers stored by
 * fillOperatorSequenceParameters() are the ones setOperatorSequenceRows() takes apart again.
 */
#include "gui/instrument_editor/fm/fm_form_widgets.hpp"
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include "gui/instrument_editor/visualized_instrument_macro_editor.hpp"
#include "instrument/instrument_fm.hpp"

namespace fm_form_widgets
{
QTabWidget* scrolledTabWidget(QWidget& window)
{
    auto* outer = new QVBoxLayout(&window);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scrollArea = new QScrollArea(&window);
    scrollArea->setObjectName("scrollArea");
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setWidgetResizable(true);
    outer->addWidget(scrollArea);
    auto* contents = new QWidget;
    contents->setObjectName("scrollAreaWidgetContents");
    auto* tabs = new QTabWidget(contents);
    tabs->setObjectName("tabWidget");
    (new QVBoxLayout(contents))->addWidget(tabs);
    // The contents widget has no parent until this call, which hands it to the scroll area; its
    // layout is already in place by then.
    scrollArea->setWidget(contents);
    return tabs;
}

QSpinBox* numberSpinBox(const QString& name, QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setPrefix("#");
    box->setRange(0, 127);
    // Typing 12 reports 12 once the entry is finished, without reporting 1 on the way.
    box->setKeyboardTracking(false);
    return box;
}

QLabel* usersLabel(const QString& name, QWidget* parent)
{
    auto* label = new QLabel(QCoreApplication::translate("InstrumentEditorFMForm", "Users:"), parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QLineEdit* usersLineEdit(const QString& name, QWidget* parent)
{
    auto* line = new QLineEdit(parent);
    line->setObjectName(name);
    line->setReadOnly(true);
    line->setFocusPolicy(Qt::NoFocus);
    return line;
}

SequencePageTab editGroup(const QString& prefix, const QString& title, VisualizedInstrumentMacroEditor* editor,
                          bool typed, QWidget* parent)
{
    // Value-initialised, so `type` stays null on a page without a type selector.
    SequencePageTab w{};
    w.group = new QGroupBox(title, parent);
    w.group->setObjectName(prefix + "EditGroupBox");
    w.group->setCheckable(true);
    // A group box that is made checkable starts out checked, so it has to be cleared explicitly.
    w.group->setChecked(false);
    w.number = numberSpinBox(prefix + "NumSpinBox", w.group);
    w.users = usersLineEdit(prefix + "UsersLineEdit", w.group);
    auto* grid = new QGridLayout(w.group);
    grid->addWidget(w.number, 0, 0);
    grid->addWidget(usersLabel(prefix + "UsersLabel", w.group), 0, 1);
    grid->addWidget(w.users, 0, 2);
    grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 3);
    // Columns the editor has to span: number, label, users line and stretch make 4; the type label
    // and selector make it 6.
    int columns = 4;
    if (typed) {
        auto* typeLabel = new QLabel(QCoreApplication::translate("InstrumentEditorFMForm", "Type:"), w.group);
        typeLabel->setObjectName(prefix + "TypeLabel");
        w.type = new QComboBox(w.group);
        w.type->setObjectName(prefix + "TypeComboBox");
        grid->addWidget(typeLabel, 0, 4);
        grid->addWidget(w.type, 0, 5);
        columns = 6;
    }
    editor->setObjectName(prefix + "Editor");
    // The editor comes from the caller; from here on the group box is its parent and deletes it.
    editor->setParent(w.group);
    grid->addWidget(editor, 1, 0, 1, columns);
    grid->setRowStretch(1, 1);
    return w;
}

// Hands the new selector and grid back through its reference arguments. The selector row fills
// columns 0 to 2, so content in row 1 has to span three columns to get the full width.
QGroupBox* selectorGroup(const QString& name, const QString& title, const QString& prefix, QComboBox*& selector,
                         QWidget* parent, QGridLayout*& grid)
{
    auto* group = new QGroupBox(title, parent);
    group->setObjectName(name);
    auto* label = new QLabel(QCoreApplication::translate("InstrumentEditorFMForm", "Operator:"), group);
    label->setObjectName(prefix + "Label");
    selector = new QComboBox(group);
    selector->setObjectName(prefix + "ComboBox");
    grid = new QGridLayout(group);
    grid->addWidget(label, 0, 0);
    grid->addWidget(selector, 0, 1);
    grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 2);
    return group;
}

void fillTargets(QComboBox* box)
{
    box->addItem(QCoreApplication::translate("InstrumentEditorFMForm", "All"), static_cast<int>(FMOperatorTarget::ALL));
    // The item data is the operator number counted from 1, not a zero-based index.
    for (int i = 1; i <= 4; ++i)
        box->addItem(QString("Op%1").arg(i), i);
}

SequencePageTab targetedSequenceGroup(const QString& prefix, const QString& title,
                                      VisualizedInstrumentMacroEditor* editor, QComboBox*& selector, QWidget* parent,
                                      QBoxLayout& column)
{
    // Set by selectorGroup(), which also creates the selector, so it has to run before
    // fillTargets() and before the grid is used.
    QGridLayout* grid = nullptr;
    QGroupBox* group = selectorGroup(prefix + "GroupBox", title, prefix + "Op", selector, parent, grid);
    fillTargets(selector);
    const SequencePageTab page =
        editGroup(prefix, QCoreApplication::translate("InstrumentEditorFMForm", "Sequence"), editor, true, group);
    grid->addWidget(page.group, 1, 0, 1, 3);
    column.addWidget(group, 1);
    return page;
}

void fillOperatorSequenceParameters(QComboBox* box)
{
    box->addItem("AL", static_cast<int>(FMEnvelopeParameter::AL));
    box->addItem("FB", static_cast<int>(FMEnvelopeParameter::FB));
    for (int op = 1; op <= 4; ++op) {
        int k = 0;
        // The data is 2 for AL and FB, plus nine per earlier operator, plus the place in this
        // list: DR2 gets 2 + 9 + 1 = 12 and DT4 gets 2 + 27 + 8 = 37. Reordering the names would
        // break the match with FMEnvelopeParameter and with the cases in
        // setOperatorSequenceRows().
        for (const char* name : {"AR", "DR", "SR", "RR", "SL", "TL", "KS", "ML", "DT"})
            box->addItem(QString("%1%2").arg(name).arg(op), 2 + 9 * (op - 1) + k++);
    }
}

void setOperatorSequenceRows(VisualizedInstrumentMacroEditor& editor, FMEnvelopeParameter parameter)
{
    const int param = static_cast<int>(parameter);
    int rows = 32, shown = 16;  // AR, DR, SR
    if (param < 2) {
        rows = shown = 8;  // AL, FB
    } else {
        // Reverses that numbering: ML3 is 2 + 18 + 7 = 27, and (27 - 2) % 9 = 7 selects 16 rows.
        switch ((param - 2) % 9) {
        case 3:  // RR
        case 4:  // SL
        case 7:  // ML
            rows = shown = 16;
            break;
        case 5:  // TL
            // `shown` keeps its 16 here, so a part of the 128 rows is displayed at a time.
            rows = 128;
            break;
        case 6:  // KS
            rows = shown = 4;
            break;
        case 8:  // DT
            rows = shown = 8;
            break;
        default:
            break;
        }
    }
    editor.clearRows();
    for (int i = 0; i < rows; ++i)
        editor.addRow(QString::number(i), false);
    editor.updateLabelWidth();
    editor.setMaximumDisplayedRowCount(shown);
    // Rows count from 0, so with 16 rows shown the upper row is 15 and values 0 to 15 are in view.
    editor.setUpperRow(shown - 1);
}
}  // namespace fm_form_widgets
