#pragma once

#include <optional>
#include <vector>
#include "gui/instrument_editor/fm/fm_clipboard_text.hpp"
#include "gui/instrument_editor/fm/fm_envelope_text_paste.hpp"
#include "gui/instrument_editor/fm/fm_operator_tables.hpp"

class ColorPalette;
class InstrumentFM;
class LabeledHorizontalSlider;
class QGraphicsView;
class QGroupBox;
class QLineEdit;
class QSpinBox;
class QWidget;

/// The contents of the FM editor's envelope group box: the envelope number and its users
/// line, the FB and AL sliders, the algorithm diagram and the four operator tables. They
/// show an instrument's envelope and give and take its values as the clipboard texts
/// hold them; writing to the controller is the window's part.
class FMEnvelopeControls
{
public:
    /// Makes the group box "Envelope" in `parent` (asking for a context menu of its own)
    /// and the controls inside; the box is not laid out yet.
    explicit FMEnvelopeControls(QWidget* parent);

    QGroupBox* group() const { return group_; }
    QSpinBox* numberSpinBox() const { return number; }
    QLineEdit* usersLineEdit() const { return users; }
    LabeledHorizontalSlider* fbSlider() const { return fb; }
    LabeledHorizontalSlider* alSlider() const { return al; }
    FMOperatorTables& tables() { return *tables_; }
    const FMOperatorTables& tables() const { return *tables_; }

    /// Shows AL, FB and the operators of the instrument's envelope.
    void load(const InstrumentFM& fm);
    FMClipboardText::Envelope values() const;
    void setValues(const FMClipboardText::Envelope& values);
    /// Sets the values read through a user's envelope text format, in their order.
    void setValues(const std::vector<FMEnvelopeTextPaste::Value>& values);

    /// Draws the diagram of the algorithm shown in the palette's colours; nothing
    /// without a palette.
    void paintAlgorithmDiagram(const ColorPalette* palette);
    /// Fits the whole diagram into its view, keeping its aspect ratio.
    void fitAlgorithmDiagram();

private:
    QGroupBox* group_;
    QSpinBox* number;
    QLineEdit* users;
    LabeledHorizontalSlider* fb;
    LabeledHorizontalSlider* al;
    QGraphicsView* diagram;
    std::optional<FMOperatorTables> tables_;
};
