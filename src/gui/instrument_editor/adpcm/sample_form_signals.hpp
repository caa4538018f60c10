#pragma once

#include <QObject>
#include <memory>
#include "gui/instrument_editor/adpcm/adpcm_sample_editor.hpp"
#include "settings/configuration.hpp"

/// What the ADPCM and drum-kit windows, which both show a sample in an ADPCMSampleEditor,
/// announce of it under their own signals (modified, sampleNumberChanged,
/// sampleParameterChanged, sampleAssignRequested and sampleMemoryChanged).
namespace sample_form_signals
{
/// Passes the editor's announcements on; the sending instrument of a parameter change is
/// the window's, and a sample number chosen in the editor goes to `onNumberChosen`.
template <typename Form>
void forwardEditor(ADPCMSampleEditor& editor, Form& form, void (Form::*onNumberChosen)(int))
{
    QObject::connect(&editor, &ADPCMSampleEditor::modified, &form, &Form::modified);
    QObject::connect(&editor, &ADPCMSampleEditor::sampleNumberChanged, &form, onNumberChosen);
    QObject::connect(&editor, &ADPCMSampleEditor::sampleParameterChanged, &form,
                     [&form](int sampNum) { emit form.sampleParameterChanged(sampNum, form.getInstrumentNumber()); });
    QObject::connect(&editor, &ADPCMSampleEditor::sampleAssignRequested, &form, &Form::sampleAssignRequested);
    QObject::connect(&editor, &ADPCMSampleEditor::sampleMemoryChanged, &form, &Form::sampleMemoryChanged);
}

/// After the window bound its instrument (or key) to another sample: announces the new
/// binding and the modification, then asks for the samples to be assigned again when
/// the configuration writes only the samples in use.
template <typename Form>
void announceRebinding(Form& form, const std::weak_ptr<Configuration>& config)
{
    emit form.sampleNumberChanged();
    emit form.modified();
    const std::shared_ptr<Configuration> locked = config.lock();
    if (locked && locked->getWriteOnlyUsedSamples()) emit form.sampleAssignRequested();
}
}  // namespace sample_form_signals
