/*
 * Builds the tab of a sequence page in code, prepares the pitch editor and formats window titles.
 * The builder returns pointers to the widgets it made, which Qt's parent chain owns, so they are
 * valid while the tab widget keeps the tab.
 */
#include "gui/instrument_editor/sequence_page_tab.hpp"
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include "gui/instrument_editor/visualized_instrument_macro_editor.hpp"

SequencePageTab addSequencePageTab(QTabWidget* tabs, const QString& prefix, const QString& title,
                                   VisualizedInstrumentMacroEditor* editor, bool typed, const char* context)
{
    auto* tab = new QWidget;
    tab->setObjectName(prefix + "Tab");
    SequencePageTab w;
    w.group = new QGroupBox(title, tab);
    w.group->setObjectName(prefix + "EditGroupBox");
    w.group->setCheckable(true);
    w.group->setChecked(false);
    w.number = new QSpinBox(w.group);
    w.number->setObjectName(prefix + "NumSpinBox");
    auto* usersLabel = new QLabel(QCoreApplication::translate(context, "Users:"), w.group);
    usersLabel->setObjectName(prefix + "UsersLabel");
    usersLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    w.users = new QLineEdit(w.group);
    w.users->setObjectName(prefix + "UsersLineEdit");
    auto* row = new QHBoxLayout;
    row->addWidget(w.number);
    row->addWidget(usersLabel);
    row->addWidget(w.users);
    row->addStretch();
    if (typed) {
        auto* typeLabel = new QLabel(QCoreApplication::translate(context, "Type:"), w.group);
        typeLabel->setObjectName(prefix + "TypeLabel");
        w.type = new QComboBox(w.group);
        w.type->setObjectName(prefix + "TypeComboBox");
        row->addWidget(typeLabel);
        row->addWidget(w.type);
    }
    editor->setObjectName(prefix + "Editor");
    // Hands the editor to the group box, which from then on deletes it with its other children.
    editor->setParent(w.group);
    w.column = new QVBoxLayout(w.group);
    w.column->addLayout(row);
    // The stretch factor gives spare height to the editor and not to the row of boxes above it.
    w.column->addWidget(editor, 1);
    (new QVBoxLayout(tab))->addWidget(w.group);
    tabs->addTab(tab, title);
    return w;
}

void setUpPitchEditor(VisualizedInstrumentMacroEditor& editor)
{
    editor.setMaximumDisplayedRowCount(15);
    editor.setDefaultRow(127);
    editor.setLabelsOmitted(true);
    // Adds 255 rows, with row 0 for -127, row 127 for +0 and row 254 for +127.
    for (int i = -127; i <= 127; ++i)
        editor.addRow(QString::asprintf("%+d", i), false);
    editor.updateLabelWidth();
    // Row 134 stands for 134 - 127 = +7; with 15 rows in view the lowest is row 120, or -7, which
    // puts +0 in the middle.
    editor.setUpperRow(134);
    editor.setValueOffset(-127);
}

QString instrumentWindowTitle(int number, const std::string& name)
{
    // Upper case is applied before the name goes in, so the name keeps its own case: 10 and "Bass"
    // give "0a: %2", then "0A: %2", then "0A: Bass". Inserted last, a "%1" within a name also
    // stays as it is.
    return QString("%1: %2").arg(number, 2, 16, QChar('0')).toUpper().arg(QString::fromStdString(name));
}
