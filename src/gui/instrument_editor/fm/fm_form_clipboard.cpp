/*
 * Moves values between the FM controls and the clipboard, leaving the text formats to
 * FMClipboardText and FMEnvelopeTextPaste. Copying reads what the controls show at that moment.
 * Pasting writes only once the parser has returned a result, so rejected text leaves the controls
 * as they were. The controls are held by reference and must outlive this object.
 */
#include "gui/instrument_editor/fm/fm_form_clipboard.hpp"
#include "gui/instrument_editor/fm/fm_envelope_controls.hpp"
#include "gui/instrument_editor/fm/fm_lfo_controls.hpp"
#include "gui/seams/clipboard_seam.hpp"

namespace
{
QString clipboardText() { return ClipboardSeam::instance().text(); }
void setClipboardText(const QString& text) { ClipboardSeam::instance().setText(text); }
}  // namespace

FMFormClipboard::FMFormClipboard(FMEnvelopeControls& newEnvelope, FMLFOControls& newLfo)
    : envelope(newEnvelope), lfo(newLfo)
{}

void FMFormClipboard::copyEnvelope() const { setClipboardText(FMClipboardText::formatEnvelope(envelope.values())); }

void FMFormClipboard::pasteEnvelope()
{
    if (const auto env = FMClipboardText::parseEnvelope(clipboardText())) envelope.setValues(*env);
}

void FMFormClipboard::copyOperator(int op) const
{
    // The prefix is put in front here; the operator table's context menu looks for the same one
    // before it enables pasting.
    setClipboardText(FMClipboardText::operatorPrefix + envelope.tables().at(op)->toString());
}

void FMFormClipboard::pasteOperator(int op)
{
    if (const auto values = FMClipboardText::parseOperator(clipboardText())) envelope.tables().setValues(op, *values);
}

void FMFormClipboard::copyLFO() const { setClipboardText(FMClipboardText::formatLFO(lfo.values())); }

void FMFormClipboard::pasteLFO()
{
    if (const auto values = FMClipboardText::parseLFO(clipboardText())) lfo.setValues(*values);
}

bool FMFormClipboard::pasteEnvelopeText(const QString& text, const std::vector<FMEnvelopeTextType>& order)
{
    const FMEnvelopeTextPaste::Result result = FMEnvelopeTextPaste::read(text, order);
    if (result.ok) envelope.setValues(result.values);
    return result.ok;
}

// Only the prefix is tested, so true does not promise that the rest can be parsed.
bool FMFormClipboard::holdsEnvelope() { return clipboardText().startsWith(FMClipboardText::envelopePrefix); }

bool FMFormClipboard::holdsLFO() { return clipboardText().startsWith(FMClipboardText::lfoPrefix); }
