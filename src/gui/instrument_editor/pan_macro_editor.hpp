#pragma once

#include "gui/instrument_editor/visualized_instrument_macro_editor.hpp"

/// The pan editor: a left row over a right row; a value is the mask of the sides that
/// sound (0 none "n", 1 right "r", 2 left "l", 3 both "c").
class PanMacroEditor : public VisualizedInstrumentMacroEditor
{
    Q_OBJECT

public:
    explicit PanMacroEditor(QWidget* parent = nullptr);

protected:
    void drawField() override;
    int valueForClick(int col, int displayRow) override;
    QString convertDataToText(const SequenceData& entry) override;
    /// Four values, so that a range can reach "c" as the letters do.
    int getRowCount() const override { return 4; }
    bool interpretToken(QString& text, int& count, std::vector<SequenceData>& values) override;
};
