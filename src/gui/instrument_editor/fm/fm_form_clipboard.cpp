#include "gui/instrument_editor/fm/fm_form_clipboard.hpp"
#include "gui/instrument_editor/fm/fm_envelope_controls.hpp"
#include "gui/instrument_editor/fm/fm_lfo_controls.hpp"
#include "gui/seams/clipboard_seam.hpp"

namespace
{
QString clipboardText() { return ClipboardSeam::instance().text(); }
void setClipboardText(const QString& text) { ClipboardSeam::instance().setText(text); }
}  // namespace

FMFormClipboard::FMFormClipboard(FMEnvelopeControls& envelope, FMLFOControls& lfo) : envelope_(envelope), lfo_(lfo) {}

void FMFormClipboard::copyEnvelope() const { setClipboardText(FMClipboardText::formatEnvelope(envelope_.values())); }

void FMFormClipboard::pasteEnvelope()
{
    if (const auto env = FMClipboardText::parseEnvelope(clipboardText())) envelope_.setValues(*env);
}

void FMFormClipboard::copyOperator(int op) const
{
    setClipboardText(FMClipboardText::operatorPrefix + envelope_.tables().at(op)->toString());
}

void FMFormClipboard::pasteOperator(int op)
{
    if (const auto values = FMClipboardText::parseOperator(clipboardText())) envelope_.tables().setValues(op, *values);
}

void FMFormClipboard::copyLFO() const { setClipboardText(FMClipboardText::formatLFO(lfo_.values())); }

void FMFormClipboard::pasteLFO()
{
    if (const auto values = FMClipboardText::parseLFO(clipboardText())) lfo_.setValues(*values);
}

bool FMFormClipboard::pasteEnvelopeText(const QString& text, const std::vector<FMEnvelopeTextType>& order)
{
    const FMEnvelopeTextPaste::Result result = FMEnvelopeTextPaste::read(text, order);
    if (result.ok) envelope_.setValues(result.values);
    return result.ok;
}

bool FMFormClipboard::holdsEnvelope() { return clipboardText().startsWith(FMClipboardText::envelopePrefix); }

bool FMFormClipboard::holdsLFO() { return clipboardText().startsWith(FMClipboardText::lfoPrefix); }
