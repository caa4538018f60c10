#pragma once

#include "gui/instrument_editor/visualized_instrument_macro_editor.hpp"

/// The arpeggio editor: 96 rows, written as offsets -48 to +47, or as note names for
/// the fixed sequence type.
class ArpeggioMacroEditor : public VisualizedInstrumentMacroEditor
{
    Q_OBJECT

public:
    explicit ArpeggioMacroEditor(QWidget* parent = nullptr);

public slots:
    /// Re-labels the rows and rewrites the text after the notation of note names changed.
    void onNoteNamesUpdated();

protected:
    void updateLabels() override;
    QString convertDataToText(const SequenceData& entry) override;
    bool interpretToken(QString& text, int& count, std::vector<SequenceData>& values) override;
    /// Fixed-type ranges count notes from 0; other ranges are written offsets.
    int rangeOffset() const override;
};
