#pragma once

#include <QString>
#include "gui/instrument_editor/sequence_page_tab.hpp"
#include "instrument/envelope_fm.hpp"

class QBoxLayout;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTabWidget;
class QWidget;
class VisualizedInstrumentMacroEditor;

/// The recurring widgets of the FM editor window's pages. Texts are translated in the
/// context "InstrumentEditorFMForm".
namespace fm_form_widgets
{
/// The window's frameless scroll area, whose contents (resizing with it) hold the
/// returned tab widget.
QTabWidget* scrolledTabWidget(QWidget& window);

/// A property number box: "#" and 0 to 127, reporting only finished entries.
QSpinBox* numberSpinBox(const QString& name, QWidget* parent);
/// The right-aligned "Users:" label before a users line.
QLabel* usersLabel(const QString& name, QWidget* parent);
/// A read-only users line that takes no focus.
QLineEdit* usersLineEdit(const QString& name, QWidget* parent);

/// A checkable "Sequence" box of a sequence page: number, users line (and type) above
/// the editor, which is reparented into it. The widgets are named after `prefix` as on
/// the tabbed pages ("arp" gives arpEditGroupBox, arpNumSpinBox, ...); the box's grid
/// takes no further rows, so the result has no column.
SequencePageTab editGroup(const QString& prefix, const QString& title, VisualizedInstrumentMacroEditor* editor,
                          bool typed, QWidget* parent);

/// An outer group box with an "Operator:" selector row above its content, which goes
/// into `grid` from row 1.
QGroupBox* selectorGroup(const QString& name, const QString& title, const QString& prefix, QComboBox*& selector,
                         QWidget* parent, QGridLayout*& grid);
/// The operator targets of the arpeggio and pitch selectors: "All", then Op1 to Op4.
void fillTargets(QComboBox* box);
/// The box of an operator-targeted sequence page (arpeggio, pitch), added to `column`:
/// the "Operator:" selector filled with the targets, and below it the page's typed
/// "Sequence" box around `editor`. Named after `prefix` ("arp" gives arpGroupBox,
/// arpOpComboBox, arpEditGroupBox, ...).
SequencePageTab targetedSequenceGroup(const QString& prefix, const QString& title,
                                      VisualizedInstrumentMacroEditor* editor, QComboBox*& selector, QWidget* parent,
                                      QBoxLayout& column);

/// The 38 parameters of the operator sequence selector: AL, FB, then AR1 to DT4, each
/// carrying its FMEnvelopeParameter.
void fillOperatorSequenceParameters(QComboBox* box);
/// Rebuilds the operator sequence editor's rows for `parameter`: one row per value, and as
/// many shown at once as the parameter's range calls for.
void setOperatorSequenceRows(VisualizedInstrumentMacroEditor& editor, FMEnvelopeParameter parameter);
}  // namespace fm_form_widgets
