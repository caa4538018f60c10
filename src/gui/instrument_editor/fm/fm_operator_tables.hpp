#pragma once

#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include "gui/instrument_editor/fm/fm_clipboard_text.hpp"
#include "gui/instrument_editor/fm/fm_operator_table.hpp"
#include "instrument/envelope_fm.hpp"

class ColorPalette;
class InstrumentFM;
class QBoxLayout;
class QObject;
class QWidget;

/// The envelope parameter that operator `op` (0 to 3) stores a table's value in.
/// Throws std::invalid_argument "Unexpected FMOperatorParameter." for a code the tables
/// never send (9, or anything outside 0 to 10).
FMEnvelopeParameter fmEnvelopeParameterOf(int op, Ui::FMOperatorParameter code);

/// The four operator tables of the FM editor's envelope box (op1Table to op4Table):
/// they show an instrument's envelope, give and take an operator's values as the
/// clipboard texts hold them, and follow the palette, the envelope text formats and the
/// detune display. Writing to the controller is the window's part.
class FMOperatorTables
{
public:
    /// Makes the tables in `parent`, one below the other in `column`.
    FMOperatorTables(QWidget* parent, QBoxLayout& column);

    /// The table of operator `op` (0 to 3); std::out_of_range for another number.
    FMOperatorTable* at(int op) const { return tables.at(static_cast<std::size_t>(op)); }
    const std::array<FMOperatorTable*, 4>& all() const { return tables; }

    /// Connects the tables' edits, in the context of `context`: switching operator `op`
    /// on or off calls `enable`, a value changed by the user or a load calls `change`
    /// with the envelope parameter it stands for.
    void connectEdits(QObject* context, const std::function<void(int op, bool enabled)>& enable,
                      const std::function<void(FMEnvelopeParameter, int)>& change);

    /// Shows the operators of the instrument's envelope and whether each is on.
    void load(const InstrumentFM& fm);
    /// Operator `op`'s values, in the order of the operator clipboard text.
    FMClipboardText::Operator values(int op) const;
    void setValues(int op, const FMClipboardText::Operator& values);

    void setColorPalette(const std::shared_ptr<ColorPalette>& palette);
    /// The names of the envelope text formats, for the tables' "Paste envelope From" menus.
    void setEnvelopeSetNames(const QStringList& names);
    void setDTDisplayType(bool isSigned);

private:
    std::array<FMOperatorTable*, 4> tables{};
};
