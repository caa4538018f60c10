/*
 * Maps the table positions of the four operators to places in the envelope parameter list, and
 * passes values both ways through that map. Edits travel from a table through the callbacks given
 * to connectEdits(), with the parameter already translated, while load() reads an instrument and
 * sets the tables. Tables and clipboard values share the same order, but SSG-EG stands apart in
 * each numbering, so it is handled on its own line. Nothing here writes to an instrument.
 */
#include "gui/instrument_editor/fm/fm_operator_tables.hpp"
#include <QBoxLayout>
#include <stdexcept>
#include "instrument/instrument_fm.hpp"

using Param = Ui::FMOperatorParameter;

// The first nine codes lie in blocks of nine per operator from 2 on: TL (5) of operator 1 gives 2
// + 9 + 5 = 16, and DT (8) of operator 3 gives 37. The four SSG-EG values follow at 38 to 41. `op`
// is not checked here, so callers must keep it in 0 to 3.
FMEnvelopeParameter fmEnvelopeParameterOf(int op, Ui::FMOperatorParameter code)
{
    const int c = static_cast<int>(code);
    if (c == static_cast<int>(Param::SSGEG)) return static_cast<FMEnvelopeParameter>(38 + op);
    if (c < 0 || c > static_cast<int>(Param::DT)) throw std::invalid_argument("Unexpected FMOperatorParameter.");
    return static_cast<FMEnvelopeParameter>(2 + 9 * op + c);
}

FMOperatorTables::FMOperatorTables(QWidget* parent, QBoxLayout& column)
{
    for (int op = 0; op < 4; ++op) {
        auto* table = new FMOperatorTable(parent);
        table->setObjectName(QString("op%1Table").arg(op + 1));
        table->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
        table->setOperatorNumber(op);
        column.addWidget(table, 2);
        // The array only borrows the table; `parent` owns it as a Qt child and deletes it.
        tables[static_cast<std::size_t>(op)] = table;
    }
}

void FMOperatorTables::connectEdits(QObject* context, const std::function<void(int, bool)>& enable,
                                    const std::function<void(FMEnvelopeParameter, int)>& change)
{
    for (int op = 0; op < 4; ++op) {
        FMOperatorTable* table = at(op);
        QObject::connect(table, &FMOperatorTable::operatorEnableChanged, context,
                         [enable, op](bool enabled) { enable(op, enabled); });
        QObject::connect(table, &FMOperatorTable::operatorValueChanged, context,
                         [change, op](Param code, int value) { change(fmEnvelopeParameterOf(op, code), value); });
    }
}

void FMOperatorTables::load(const InstrumentFM& fm)
{
    for (int op = 0; op < 4; ++op) {
        FMOperatorTable* table = at(op);
        for (int code = 0; code <= static_cast<int>(Param::DT); ++code) {
            const auto param = static_cast<Param>(code);
            // setValue() reports a differing value like a user's edit, so loading can also run the
            // `change` callback from connectEdits().
            table->setValue(param, fm.getEnvelopeParameter(fmEnvelopeParameterOf(op, param)));
        }
        table->setValue(Param::SSGEG, fm.getEnvelopeParameter(fmEnvelopeParameterOf(op, Param::SSGEG)));
        table->setGroupChecked(fm.getOperatorEnabled(op));
    }
}

FMClipboardText::Operator FMOperatorTables::values(int op) const
{
    return FMClipboardText::parseOperator(at(op)->toString()).value();
}

void FMOperatorTables::setValues(int op, const FMClipboardText::Operator& values)
{
    FMOperatorTable* table = at(op);
    for (int i = 0; i < 9; ++i)
        table->setValue(static_cast<Param>(i), values[static_cast<std::size_t>(i)]);
    // SSG-EG is item 9 of the clipboard values but code 10 in the enum, so the cast in the loop
    // would not fit it.
    table->setValue(Param::SSGEG, values[9]);
}

void FMOperatorTables::setColorPalette(const std::shared_ptr<ColorPalette>& palette)
{
    for (FMOperatorTable* table : tables)
        table->setColorPalette(palette);
}

void FMOperatorTables::setEnvelopeSetNames(const QStringList& names)
{
    for (FMOperatorTable* table : tables)
        table->setEnvelopeSetNames(names);
}

void FMOperatorTables::setDTDisplayType(bool isSigned)
{
    for (FMOperatorTable* table : tables)
        table->setDTDisplayType(isSigned);
}
