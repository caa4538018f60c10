#pragma once

#include "gui/instrument_editor/visualized_instrument_macro_editor.hpp"

/// The SSG tone/noise editor. A value is 0 tone only, 1 to 32 noise only (period value
/// - 1), 33 to 64 tone and noise (period value - 33) or 65 neither. The bottom rows are
/// the tone and noise switches; the 32 noise periods scroll above them.
class ToneNoiseMacroEditor : public VisualizedInstrumentMacroEditor
{
    Q_OBJECT

public:
    explicit ToneNoiseMacroEditor(QWidget* parent = nullptr);

protected:
    void drawField() override;
    int valueForClick(int col, int displayRow) override;
    QString convertDataToText(const SequenceData& entry) override;
    int getRowCount() const override { return 66; }
    bool interpretToken(QString& text, int& count, std::vector<SequenceData>& values) override;
};
