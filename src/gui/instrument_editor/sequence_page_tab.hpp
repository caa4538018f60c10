#pragma once

#include <QString>
#include <string>
#include "gui/instrument_editor/sequence_page.hpp"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QSpinBox;
class QTabWidget;
class QVBoxLayout;
class VisualizedInstrumentMacroEditor;

/// The widgets of one sequence page in a tab of its own: a checkable edit group box
/// holding the number box, the users line, the type combo box (typed pages only) and
/// the sequence editor.
struct SequencePageTab
{
    QGroupBox* group;
    QSpinBox* number;
    QLineEdit* users;
    QComboBox* type = nullptr;
    QVBoxLayout* column;  ///< the group's layout, for further rows below the editor
};

/// Adds a tab titled `title` whose widgets are named after `prefix` ("env" gives
/// envEditGroupBox, envNumSpinBox, envUsersLineEdit, envEditor, ...); the editor is
/// reparented into it. Labels are translated in `context`.
SequencePageTab addSequencePageTab(QTabWidget* tabs, const QString& prefix, const QString& title,
                                   VisualizedInstrumentMacroEditor* editor, bool typed, const char* context);

/// The pitch editor of the FM, SSG and ADPCM windows: rows -127 to +127, row 127 reading +0,
/// 15 rows shown from +7 down, "+" adding +0.
void setUpPitchEditor(VisualizedInstrumentMacroEditor& editor);

/// An editor window's title: the instrument number in two upper-case hexadecimal digits,
/// then the name as it stands ("0A: Bass").
QString instrumentWindowTitle(int number, const std::string& name);
