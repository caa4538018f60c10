#pragma once

#include <QColor>

/// Every colour the editors, the instrument list and the oscilloscope draw with, at its
/// default. The four groups named after the widgets form the user's colour scheme, which
/// the settings file and colour-scheme files keep (ColorPaletteStore); the editor colours
/// in between always keep their defaults. A plain record: widgets read the fields directly.
class ColorPalette
{
public:
    struct InstrumentListColors
    {
        QColor defaultText{255, 255, 255, 255};
        QColor background{0, 0, 0, 255};
        QColor selectedBackground{110, 90, 140, 255};
        QColor hoveredBackground{255, 255, 255, 75};
        QColor selectedHoveredBackground{140, 120, 170, 255};
    };

    struct OrderListColors
    {
        QColor defaultRowText{180, 180, 180, 255};
        QColor defaultRowBackground{40, 40, 80, 255};
        QColor currentRowText{255, 255, 255, 255};
        QColor currentRowBackground{110, 90, 140, 255};
        QColor currentEditingRowBackground{140, 90, 110, 255};
        QColor currentCellBackground{255, 255, 255, 127};
        QColor currentPlayingRowBackground{90, 90, 140, 255};
        QColor selectionBackground{100, 100, 200, 192};
        QColor hoveredCellBackground{255, 255, 255, 64};
        QColor rowNumber{255, 200, 180, 255};
        QColor headerText{240, 240, 200, 255};
        QColor headerBackground{60, 60, 60, 255};
        QColor border{0, 0, 0, 255};
        QColor headerBorder{0, 0, 0, 255};
        QColor background{0, 0, 0, 255};
        QColor unfocusedShadow{0, 0, 0, 47};
    };

    struct PatternEditorColors
    {
        QColor defaultStepText{180, 180, 180, 255};
        QColor defaultStepBackground{0, 0, 40, 255};
        QColor highlightedStep1Background{30, 40, 70, 255};
        QColor highlightedStep2Background{60, 60, 100, 255};
        QColor currentStepText{255, 255, 255, 255};
        QColor currentStepBackground{110, 90, 140, 255};
        QColor currentEditingStepBackground{140, 90, 110, 255};
        QColor currentCellBackground{255, 255, 255, 127};
        QColor currentPlayingStepBackground{90, 90, 140, 255};
        QColor selectionBackground{100, 100, 200, 192};
        QColor hoveredCellBackground{255, 255, 255, 64};
        QColor defaultStepNumber{255, 200, 180, 255};
        QColor highlightedStep1Number{255, 140, 160, 255};
        QColor highlightedStep2Number{255, 140, 160, 255};
        QColor noteText{210, 230, 64, 255};
        QColor instrumentText{82, 179, 217, 255};
        QColor volumeText{226, 156, 80, 255};
        QColor effectText{42, 187, 155, 255};
        QColor errorText{255, 0, 0, 255};
        QColor headerText{240, 240, 200, 255};
        QColor headerBackground{60, 60, 60, 255};
        QColor mask{0, 0, 0, 127};  // translucent: drawn over rows of other orders and muted tracks
        QColor border{0, 0, 0, 255};
        QColor headerBorder{0, 0, 0, 255};
        QColor mute{255, 0, 0, 255};
        QColor unmute{0, 255, 0, 255};
        QColor background{0, 0, 0, 255};
        QColor marker{255, 255, 255, 128};
        QColor unfocusedShadow{0, 0, 0, 47};  // translucent: drawn over the whole panel
    };

    struct OscilloscopeColors
    {
        QColor background{0, 0, 33, 255};
        QColor foreground{82, 179, 217, 255};
    };

    InstrumentListColors instrumentList;

    // FM operator envelope graph
    QColor fmEnvelopeLine{242, 38, 19, 255};  // from key-on to the end of the sustain phase
    QColor fmEnvelopeReleaseLine{46, 204, 113, 255};
    QColor fmEnvelopeSsgegLine{38, 38, 255, 255};
    QColor fmEnvelopeGridLine{40, 40, 40, 63};  // vertical lines at the phase boundaries
    QColor fmEnvelopeBackground{255, 255, 255, 0};
    QColor fmEnvelopeBorderLine{125, 125, 125, 255};  // base line of the SSG-EG waveform
    // FM algorithm diagram
    QColor fmAlgorithmLine{107, 185, 240, 255};  // operator boxes, their numbers and lines
    QColor fmAlgorithmBackground{255, 255, 255, 0};
    // Sequence (macro) editors
    QColor instSeqLabelText{255, 255, 255, 255};
    QColor instSeqHoverCell{255, 255, 255, 63};
    QColor instSeqLoopBack{25, 25, 25, 255};
    QColor instSeqLoop{210, 40, 180, 127};
    QColor instSeqLoopEdge{180, 20, 180, 127};
    QColor instSeqReleaseBack{0, 0, 0, 255};
    QColor instSeqRelease{40, 170, 200, 127};
    QColor instSeqReleaseEdge{40, 170, 150, 127};
    QColor instSeqLoopText{24, 223, 172, 255};
    QColor instSeqReleaseText{24, 223, 172, 255};
    QColor instSeqCell{38, 183, 173, 255};
    QColor instSeqCellText{255, 255, 255, 255};
    QColor instSeqBorder{50, 50, 50, 255};
    QColor instSeqMask{0, 0, 0, 128};  // over a disabled editor
    QColor instSeqOddColumn{255, 255, 255, 31};
    // ADPCM memory bar and sample view
    QColor sampleMemoryFilled{210, 40, 180, 150};
    QColor sampleMemoryCurrentSample{210, 40, 180, 255};
    QColor sampleMemoryBackground{0, 0, 0, 255};
    QColor sampleViewWave{38, 183, 173, 255};
    QColor sampleViewBackground{0, 0, 0, 255};
    QColor sampleViewCenterLine{63, 63, 63, 255};
    QColor sampleViewGrid{63, 63, 63, 170};
    QColor sampleViewDrawWave{255, 0, 0, 255};
    QColor sampleViewDirectDrawWave{255, 150, 0, 255};
    // Tone/noise sequence editor
    QColor instSeqTone{225, 209, 47, 255};
    QColor instSeqToneText{255, 255, 126, 255};
    QColor instSeqNoise{210, 40, 180, 255};
    QColor instSeqNoiseText{240, 110, 220, 255};
    QColor instSeqToneBack{0, 0, 0, 255};
    QColor instSeqNoiseBack{25, 25, 25, 255};

    OrderListColors orderList;
    PatternEditorColors patternEditor;
    OscilloscopeColors oscilloscope;
};
