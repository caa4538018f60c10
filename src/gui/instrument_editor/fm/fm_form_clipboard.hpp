#pragma once

#include <QString>
#include <vector>
#include "settings/fm_envelope_text.hpp"

class FMEnvelopeControls;
class FMLFOControls;

/// The clipboard work of the FM editor window: copies the envelope, an operator or the
/// LFO the controls show as clipboard text, and pastes such text (or another program's
/// voice text, read through a user's envelope text format) into the controls, whose
/// changes then reach the controller like the user's own. Text without the matching
/// prefix pastes nothing.
class FMFormClipboard
{
public:
    FMFormClipboard(FMEnvelopeControls& newEnvelope, FMLFOControls& newLfo);

    void copyEnvelope() const;
    void pasteEnvelope();
    void copyOperator(int op) const;
    void pasteOperator(int op);
    void copyLFO() const;
    void pasteLFO();
    /// Pastes `text` read through the format's `order`; false (pasting nothing) when the
    /// text does not match it.
    bool pasteEnvelopeText(const QString& text, const std::vector<FMEnvelopeTextType>& order);

    /// Whether the clipboard holds an envelope, an LFO.
    static bool holdsEnvelope();
    static bool holdsLFO();

private:
    FMEnvelopeControls& envelope;
    FMLFOControls& lfo;
};
