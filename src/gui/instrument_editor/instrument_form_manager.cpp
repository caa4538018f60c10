/*
 * Holds the editor windows by instrument number and keeps them consistent with each other. add
 * files a window and tags it with its source and type as Qt properties; those tags later decide
 * which class it is cast to and which changes it hears about. connectFormSignals leads a window's
 * announcements to the handlers here, and these go through forEach to call the matching slot on
 * the windows concerned. Number changes reach the sender as well, while parameter changes outside
 * the samples leave it out. Removal and swapping update the map first, then refresh the windows
 * through the same number handlers.
 */
#include "gui/instrument_editor/instrument_form_manager.hpp"

#include <QApplication>
#include <QVariant>
#include <stdexcept>
#include "gui/instrument_editor/adpcm/instrument_editor_adpcm_form.hpp"
#include "gui/instrument_editor/drumkit/instrument_editor_drumkit_form.hpp"
#include "gui/instrument_editor/fm/instrument_editor_fm_form.hpp"
#include "gui/instrument_editor/ssg/instrument_editor_ssg_form.hpp"

namespace
{
// The enum values are kept as int because the window properties are stored and compared as int.
constexpr int fmSource = static_cast<int>(SoundSource::FM);
constexpr int ssgSource = static_cast<int>(SoundSource::SSG);
constexpr int adpcmSource = static_cast<int>(SoundSource::ADPCM);
constexpr int adpcmType = static_cast<int>(InstrumentType::ADPCM);
// Passed to forEach as the number to leave out; it works because no window is filed under -1.
constexpr int noSkip = -1;
}  // namespace

// Tags the window before filing it, since every later choice of class or receiver reads these
// properties. The type must match the window's real class, as the casts based on it are not
// checked. The number must be free: emplace leaves an existing entry in place.
void InstrumentFormManager::add(int instNum, std::shared_ptr<QWidget> form, SoundSource source, InstrumentType type)
{
    form->setProperty("Shown", false);
    form->setProperty("Source", static_cast<int>(source));
    form->setProperty("Type", static_cast<int>(type));
    map.emplace(instNum, std::move(form));
}

// Gives the caller a share in the window, or null when the number has none.
std::shared_ptr<QWidget> InstrumentFormManager::getForm(int instNum) const
{
    auto it = map.find(instNum);
    return it == map.end() ? nullptr : it->second;
}

void InstrumentFormManager::showForm(int instNum)
{
    auto it = map.find(instNum);
    if (it == map.end()) return;
    QWidget& form = *it->second;
    // A visible window is only brought to the front. Closing merely hides a window, so one that
    // was closed takes the other branch and is shown again with its contents kept.
    if (form.isVisible()) {
        form.activateWindow();
    } else {
        form.setProperty("Shown", true);
        form.show();
    }
}

int InstrumentFormManager::getActiveFormNumber() const
{
    // Null when no window of the application is active, which matches no entry. A dialog opened
    // from an editor is a window of its own, so while it is active the result is noActiveForm too.
    const QWidget* active = QApplication::activeWindow();
    for (const auto& [number, form] : map) {
        if (form.get() == active) return number;
    }
    return noActiveForm;
}

SoundSource InstrumentFormManager::getFormSource(int instNum) const
{
    // The number must have a window: at throws std::out_of_range otherwise, unlike getForm, which
    // returns null.
    return static_cast<SoundSource>(map.at(instNum)->property("Source").toInt());
}

InstrumentType InstrumentFormManager::getFormType(int instNum) const
{
    return static_cast<InstrumentType>(map.at(instNum)->property("Type").toInt());
}

void InstrumentFormManager::remove(int instNum)
{
    auto it = map.find(instNum);
    if (it != map.end()) {
        // Closed explicitly because erasing only drops the map's share: a window that someone else
        // still holds would otherwise stay on the screen.
        it->second->close();
        map.erase(it);
    }
    // Runs even when the number had no window, and after the erase, so the removed window is not
    // called any more.
    refreshAllUsers();
}

// Brings a window's own number into line with the key it is filed under, so the map must be
// changed first. The two have to agree: the window reads and writes its instrument by its own
// number, while forEach skips the sender by the key.
void InstrumentFormManager::renumber(int instNum)
{
    QWidget* form = map.at(instNum).get();
    // The map holds plain QWidget pointers, so the stored type selects the class whose
    // setInstrumentNumber is called.
    switch (static_cast<InstrumentType>(form->property("Type").toInt())) {
    case InstrumentType::FM:
        qobject_cast<InstrumentEditorFMForm*>(form)->setInstrumentNumber(instNum);
        break;
    case InstrumentType::SSG:
        qobject_cast<InstrumentEditorSSGForm*>(form)->setInstrumentNumber(instNum);
        break;
    case InstrumentType::ADPCM:
        qobject_cast<InstrumentEditorADPCMForm*>(form)->setInstrumentNumber(instNum);
        break;
    case InstrumentType::DRUMKIT:
        qobject_cast<InstrumentEditorDrumkitForm*>(form)->setInstrumentNumber(instNum);
        break;
    }
}

// Exchanges the windows of two instruments, either of which may have none. With windows under 1
// and 4, swap(1, 4) leaves both keys and trades their windows; with a window under 1 only, it is
// refiled under 4 and key 1 disappears.
void InstrumentFormManager::swap(int a, int b)
{
    auto itA = map.find(a);
    auto itB = map.find(b);
    if (itA != map.end() && itB != map.end()) {
        // Only the pointers change places, so each window still carries its old number until it is
        // renumbered.
        std::swap(itA->second, itB->second);
        renumber(a);
        renumber(b);
    } else if (itA != map.end()) {
        // This extra share keeps the window alive while its entry is erased; without it the erase
        // could destroy the window before it is filed again.
        std::shared_ptr<QWidget> form = itA->second;
        map.erase(itA);
        // Key b is known to be absent in this branch, so this inserts a new entry and replaces no
        // window.
        map[b] = std::move(form);
        renumber(b);
    } else if (itB != map.end()) {
        std::shared_ptr<QWidget> form = itB->second;
        map.erase(itB);
        map[a] = std::move(form);
        renumber(a);
    }
    // Reached in all cases, also when neither instrument has a window, because windows of other
    // instruments may list the two numbers among their users.
    refreshAllUsers();
}

// The windows stay in the map after closing, so they can be shown again and go on receiving
// changes while hidden.
void InstrumentFormManager::closeAll()
{
    for (auto& entry : map)
        entry.second->close();
}

void InstrumentFormManager::clearAll()
{
    // Closing comes first so that a window held elsewhere also leaves the screen. No refresh
    // follows, as no window is left to take it.
    closeAll();
    map.clear();
}

// Hidden windows are updated too, so they are current when shown again. The stored type again
// selects the class to cast to.
void InstrumentFormManager::updateByConfiguration()
{
    for (auto& [number, form] : map) {
        switch (static_cast<InstrumentType>(form->property("Type").toInt())) {
        case InstrumentType::FM:
            qobject_cast<InstrumentEditorFMForm*>(form.get())->updateConfigurationForDisplay();
            break;
        case InstrumentType::SSG:
            qobject_cast<InstrumentEditorSSGForm*>(form.get())->updateConfigurationForDisplay();
            break;
        case InstrumentType::ADPCM:
            qobject_cast<InstrumentEditorADPCMForm*>(form.get())->updateConfigurationForDisplay();
            break;
        // Drum-kit windows are left as they are by a configuration change.
        case InstrumentType::DRUMKIT:
            break;
        }
    }
}

// Common path of all change handlers: calls `call` for each window whose property equals `value`,
// except the one filed under `skip`. Visibility does not matter, so hidden windows keep up as
// well. `call` must not remove a window, because the loop is still walking the map.
void InstrumentFormManager::forEach(const char* name, int value, int skip,
                                    const std::function<void(QWidget*)>& call) const
{
    for (const auto& [number, form] : map) {
        if (number != skip && form->property(name).toInt() == value) call(form.get());
    }
}

// Tells the windows that the assignment of instruments to envelopes, sequences, samples and the
// like may have changed. An FM window is called six times, an SSG or ADPCM window five times and a
// drum kit once, for its samples. Parameter handlers are left out because the contents themselves
// have not changed. A new kind of numbered item needs a line here, or its display goes stale after
// a removal or swap.
void InstrumentFormManager::refreshAllUsers()
{
    onInstrumentFMEnvelopeNumberChanged();
    onInstrumentFMLFONumberChanged();
    onInstrumentFMOperatorSequenceNumberChanged();
    onInstrumentFMArpeggioNumberChanged();
    onInstrumentFMPitchNumberChanged();
    onInstrumentFMPanNumberChanged();
    onInstrumentSSGWaveformNumberChanged();
    onInstrumentSSGEnvelopeNumberChanged();
    onInstrumentSSGToneNoiseNumberChanged();
    onInstrumentSSGArpeggioNumberChanged();
    onInstrumentSSGPitchNumberChanged();
    onInstrumentADPCMSampleNumberChanged();
    onInstrumentADPCMEnvelopeNumberChanged();
    onInstrumentADPCMArpeggioNumberChanged();
    onInstrumentADPCMPitchNumberChanged();
    onInstrumentADPCMPanNumberChanged();
}

// Calls a window slot on every window whose property `name` has `value`: FM and SSG
// windows are chosen by their source, ADPCM windows by their type (a drum kit has no
// sequence pages). A parameter change skips the window it came from.
template <class Form>
void InstrumentFormManager::notifyNumberChanged(const char* name, int value, void (Form::*slot)()) const
{
    // No window is skipped, so the sender is called back as well. The cast is used unchecked:
    // `name` and `value` must select windows of class Form only.
    forEach(name, value, noSkip, [slot](QWidget* f) { (qobject_cast<Form*>(f)->*slot)(); });
}

template <class Form>
void InstrumentFormManager::notifyParameterChanged(const char* name, int value, int skip, void (Form::*slot)(int),
                                                   int number) const
{
    // `skip` serves only as a filter and is not passed on. If instrument 2 changes envelope 7,
    // window 2 is left out, having made the edit itself, and the other selected windows get the
    // slot with 7; whether 7 concerns them is for them to decide.
    forEach(name, value, skip, [slot, number](QWidget* f) { (qobject_cast<Form*>(f)->*slot)(number); });
}

void InstrumentFormManager::onInstrumentFMEnvelopeNumberChanged()
{
    // Relies on the FM source being given to FM windows alone, since the helper casts whatever it
    // finds under it.
    notifyNumberChanged("Source", fmSource, &InstrumentEditorFMForm::onEnvelopeNumberChanged);
}

void InstrumentFormManager::onInstrumentFMEnvelopeParameterChanged(int envNum, int fromInstNum)
{
    // Goes to every other FM window, whichever envelope it uses, because the manager does not know
    // the assignments.
    notifyParameterChanged("Source", fmSource, fromInstNum, &InstrumentEditorFMForm::onEnvelopeParameterChanged,
                           envNum);
}

void InstrumentFormManager::onInstrumentFMLFONumberChanged()
{
    notifyNumberChanged("Source", fmSource, &InstrumentEditorFMForm::onLFONumberChanged);
}

void InstrumentFormManager::onInstrumentFMLFOParameterChanged(int lfoNum, int fromInstNum)
{
    notifyParameterChanged("Source", fmSource, fromInstNum, &InstrumentEditorFMForm::onLFOParameterChanged, lfoNum);
}

void InstrumentFormManager::onInstrumentFMArpeggioNumberChanged()
{
    notifyNumberChanged("Source", fmSource, &InstrumentEditorFMForm::onArpeggioNumberChanged);
}

void InstrumentFormManager::onInstrumentFMArpeggioParameterChanged(int arpNum, int fromInstNum)
{
    notifyParameterChanged("Source", fmSource, fromInstNum, &InstrumentEditorFMForm::onArpeggioParameterChanged,
                           arpNum);
}

void InstrumentFormManager::onInstrumentFMPitchNumberChanged()
{
    notifyNumberChanged("Source", fmSource, &InstrumentEditorFMForm::onPitchNumberChanged);
}

void InstrumentFormManager::onInstrumentFMPitchParameterChanged(int ptNum, int fromInstNum)
{
    notifyParameterChanged("Source", fmSource, fromInstNum, &InstrumentEditorFMForm::onPitchParameterChanged, ptNum);
}

void InstrumentFormManager::onInstrumentFMPanNumberChanged()
{
    notifyNumberChanged("Source", fmSource, &InstrumentEditorFMForm::onPanNumberChanged);
}

void InstrumentFormManager::onInstrumentFMPanParameterChanged(int panNum, int fromInstNum)
{
    notifyParameterChanged("Source", fmSource, fromInstNum, &InstrumentEditorFMForm::onPanParameterChanged, panNum);
}

void InstrumentFormManager::onInstrumentSSGWaveformNumberChanged()
{
    // The SSG handlers follow the FM pattern, with the source again enough to identify the window
    // class.
    notifyNumberChanged("Source", ssgSource, &InstrumentEditorSSGForm::onWaveformNumberChanged);
}

void InstrumentFormManager::onInstrumentSSGWaveformParameterChanged(int wfNum, int fromInstNum)
{
    // The first number names the waveform and the second the sending instrument; exchanging them
    // would compile, but skip the wrong window.
    notifyParameterChanged("Source", ssgSource, fromInstNum, &InstrumentEditorSSGForm::onWaveformParameterChanged,
                           wfNum);
}

void InstrumentFormManager::onInstrumentSSGToneNoiseNumberChanged()
{
    notifyNumberChanged("Source", ssgSource, &InstrumentEditorSSGForm::onToneNoiseNumberChanged);
}

void InstrumentFormManager::onInstrumentSSGToneNoiseParameterChanged(int tnNum, int fromInstNum)
{
    notifyParameterChanged("Source", ssgSource, fromInstNum, &InstrumentEditorSSGForm::onToneNoiseParameterChanged,
                           tnNum);
}

void InstrumentFormManager::onInstrumentSSGEnvelopeNumberChanged()
{
    notifyNumberChanged("Source", ssgSource, &InstrumentEditorSSGForm::onEnvelopeNumberChanged);
}

void InstrumentFormManager::onInstrumentSSGEnvelopeParameterChanged(int envNum, int fromInstNum)
{
    notifyParameterChanged("Source", ssgSource, fromInstNum, &InstrumentEditorSSGForm::onEnvelopeParameterChanged,
                           envNum);
}

void InstrumentFormManager::onInstrumentSSGArpeggioNumberChanged()
{
    notifyNumberChanged("Source", ssgSource, &InstrumentEditorSSGForm::onArpeggioNumberChanged);
}

void InstrumentFormManager::onInstrumentSSGArpeggioParameterChanged(int arpNum, int fromInstNum)
{
    notifyParameterChanged("Source", ssgSource, fromInstNum, &InstrumentEditorSSGForm::onArpeggioParameterChanged,
                           arpNum);
}

void InstrumentFormManager::onInstrumentSSGPitchNumberChanged()
{
    notifyNumberChanged("Source", ssgSource, &InstrumentEditorSSGForm::onPitchNumberChanged);
}

void InstrumentFormManager::onInstrumentSSGPitchParameterChanged(int ptNum, int fromInstNum)
{
    notifyParameterChanged("Source", ssgSource, fromInstNum, &InstrumentEditorSSGForm::onPitchParameterChanged, ptNum);
}

void InstrumentFormManager::onInstrumentADPCMEnvelopeNumberChanged()
{
    // Selecting by source here would also find drum-kit windows, for which the cast to the ADPCM
    // class gives null.
    notifyNumberChanged("Type", adpcmType, &InstrumentEditorADPCMForm::onEnvelopeNumberChanged);
}

void InstrumentFormManager::onInstrumentADPCMEnvelopeParameterChanged(int envNum, int fromInstNum)
{
    // The type is used for parameter changes too, for the same reason as for number changes.
    notifyParameterChanged("Type", adpcmType, fromInstNum, &InstrumentEditorADPCMForm::onEnvelopeParameterChanged,
                           envNum);
}

void InstrumentFormManager::onInstrumentADPCMArpeggioNumberChanged()
{
    notifyNumberChanged("Type", adpcmType, &InstrumentEditorADPCMForm::onArpeggioNumberChanged);
}

void InstrumentFormManager::onInstrumentADPCMArpeggioParameterChanged(int arpNum, int fromInstNum)
{
    notifyParameterChanged("Type", adpcmType, fromInstNum, &InstrumentEditorADPCMForm::onArpeggioParameterChanged,
                           arpNum);
}

void InstrumentFormManager::onInstrumentADPCMPitchNumberChanged()
{
    notifyNumberChanged("Type", adpcmType, &InstrumentEditorADPCMForm::onPitchNumberChanged);
}

void InstrumentFormManager::onInstrumentADPCMPitchParameterChanged(int ptNum, int fromInstNum)
{
    notifyParameterChanged("Type", adpcmType, fromInstNum, &InstrumentEditorADPCMForm::onPitchParameterChanged, ptNum);
}

void InstrumentFormManager::onInstrumentADPCMPanNumberChanged()
{
    notifyNumberChanged("Type", adpcmType, &InstrumentEditorADPCMForm::onPanNumberChanged);
}

void InstrumentFormManager::onInstrumentADPCMPanParameterChanged(int panNum, int fromInstNum)
{
    notifyParameterChanged("Type", adpcmType, fromInstNum, &InstrumentEditorADPCMForm::onPanParameterChanged, panNum);
}

void InstrumentFormManager::onInstrumentFMOperatorSequenceNumberChanged()
{
    forEach("Source", fmSource, noSkip,
            [](QWidget* f) { qobject_cast<InstrumentEditorFMForm*>(f)->onOperatorSequenceNumberChanged(); });
}

// A sequence is identified by its parameter together with its number, so the slot takes two
// arguments. notifyParameterChanged passes on only one, hence the direct use of forEach with both
// values captured.
void InstrumentFormManager::onInstrumentFMOperatorSequenceParameterChanged(FMEnvelopeParameter param, int opSeqNum,
                                                                           int fromInstNum)
{
    forEach("Source", fmSource, fromInstNum, [param, opSeqNum](QWidget* f) {
        qobject_cast<InstrumentEditorFMForm*>(f)->onOperatorSequenceParameterChanged(param, opSeqNum);
    });
}

// Sample rows reach ADPCM and drum-kit windows alike, the sender included.
namespace
{
// Finds the real class by trying both casts, since the two kinds of window share the source but
// are handled as separate classes here. `call` is a generic lambda compiled once for each class,
// so both must offer the slot under the same name; any other widget is passed over.
template <typename Call>
void callSampleForm(QWidget* form, Call&& call)
{
    if (auto* adpcm = qobject_cast<InstrumentEditorADPCMForm*>(form)) {
        call(*adpcm);
    } else if (auto* kit = qobject_cast<InstrumentEditorDrumkitForm*>(form)) {
        call(*kit);
    }
}
}  // namespace

void InstrumentFormManager::onInstrumentADPCMSampleNumberChanged()
{
    forEach("Source", adpcmSource, noSkip,
            [](QWidget* f) { callSampleForm(f, [](auto& form) { form.onSampleNumberChanged(); }); });
}

// The sending instrument is ignored on purpose of the rule above: when drum kit 4 changes sample
// 2, window 4 itself also gets onSampleParameterChanged(2). The slot must therefore cope with
// being called during the window's own edit.
void InstrumentFormManager::onInstrumentADPCMSampleParameterChanged(int sampNum, int /*fromInstNum*/)
{
    forEach("Source", adpcmSource, noSkip, [sampNum](QWidget* f) {
        callSampleForm(f, [sampNum](auto& form) { form.onSampleParameterChanged(sampNum); });
    });
}

// Carries no sample number, so every window that shows samples is told, whichever sample caused
// the update.
void InstrumentFormManager::onInstrumentADPCMSampleMemoryUpdated()
{
    forEach("Source", adpcmSource, noSkip,
            [](QWidget* f) { callSampleForm(f, [](auto& form) { form.onSampleMemoryUpdated(); }); });
}

// Wires a window's announcements to the handlers above. Call it once per window, because a second
// call would connect everything again and run each handler twice per signal. The type must match
// the window's class, as the cast result goes straight to connect. The jam-key and modified
// signals are not part of this wiring.
void InstrumentFormManager::connectFormSignals(QWidget& form, InstrumentType type)
{
    using M = InstrumentFormManager;
    switch (type) {
    case InstrumentType::FM: {
        using F = InstrumentEditorFMForm;
        auto* fm = qobject_cast<F*>(&form);
        // Window and manager live in the same thread, so Qt runs the handler directly: the other
        // windows have been told by the time the emit returns. The receiving slots must not
        // announce the change again, or the calls would go round in circles.
        connect(fm, &F::envelopeNumberChanged, this, &M::onInstrumentFMEnvelopeNumberChanged);
        connect(fm, &F::envelopeParameterChanged, this, &M::onInstrumentFMEnvelopeParameterChanged);
        connect(fm, &F::lfoNumberChanged, this, &M::onInstrumentFMLFONumberChanged);
        connect(fm, &F::lfoParameterChanged, this, &M::onInstrumentFMLFOParameterChanged);
        connect(fm, &F::operatorSequenceNumberChanged, this, &M::onInstrumentFMOperatorSequenceNumberChanged);
        // Signal and handler both take parameter, sequence number and sending instrument in this
        // order; Qt matches them by position.
        connect(fm, &F::operatorSequenceParameterChanged, this, &M::onInstrumentFMOperatorSequenceParameterChanged);
        connect(fm, &F::arpeggioNumberChanged, this, &M::onInstrumentFMArpeggioNumberChanged);
        connect(fm, &F::arpeggioParameterChanged, this, &M::onInstrumentFMArpeggioParameterChanged);
        connect(fm, &F::pitchNumberChanged, this, &M::onInstrumentFMPitchNumberChanged);
        connect(fm, &F::pitchParameterChanged, this, &M::onInstrumentFMPitchParameterChanged);
        connect(fm, &F::panNumberChanged, this, &M::onInstrumentFMPanNumberChanged);
        connect(fm, &F::panParameterChanged, this, &M::onInstrumentFMPanParameterChanged);
        break;
    }
    case InstrumentType::SSG: {
        using F = InstrumentEditorSSGForm;
        auto* ssg = qobject_cast<F*>(&form);
        // Both signals of each pair are needed: one reports that the instrument chose another
        // waveform, the other that the contents of a waveform changed.
        connect(ssg, &F::waveformNumberChanged, this, &M::onInstrumentSSGWaveformNumberChanged);
        connect(ssg, &F::waveformParameterChanged, this, &M::onInstrumentSSGWaveformParameterChanged);
        connect(ssg, &F::toneNoiseNumberChanged, this, &M::onInstrumentSSGToneNoiseNumberChanged);
        connect(ssg, &F::toneNoiseParameterChanged, this, &M::onInstrumentSSGToneNoiseParameterChanged);
        connect(ssg, &F::envelopeNumberChanged, this, &M::onInstrumentSSGEnvelopeNumberChanged);
        connect(ssg, &F::envelopeParameterChanged, this, &M::onInstrumentSSGEnvelopeParameterChanged);
        connect(ssg, &F::arpeggioNumberChanged, this, &M::onInstrumentSSGArpeggioNumberChanged);
        connect(ssg, &F::arpeggioParameterChanged, this, &M::onInstrumentSSGArpeggioParameterChanged);
        connect(ssg, &F::pitchNumberChanged, this, &M::onInstrumentSSGPitchNumberChanged);
        connect(ssg, &F::pitchParameterChanged, this, &M::onInstrumentSSGPitchParameterChanged);
        break;
    }
    case InstrumentType::ADPCM: {
        using F = InstrumentEditorADPCMForm;
        auto* adpcm = qobject_cast<F*>(&form);
        connect(adpcm, &F::sampleNumberChanged, this, &M::onInstrumentADPCMSampleNumberChanged);
        connect(adpcm, &F::sampleParameterChanged, this, &M::onInstrumentADPCMSampleParameterChanged);
        // Leads to the handler without a number, so the windows learn that the memory changed but
        // not through which sample.
        connect(adpcm, &F::sampleMemoryChanged, this, &M::onInstrumentADPCMSampleMemoryUpdated);
        connect(adpcm, &F::envelopeNumberChanged, this, &M::onInstrumentADPCMEnvelopeNumberChanged);
        connect(adpcm, &F::envelopeParameterChanged, this, &M::onInstrumentADPCMEnvelopeParameterChanged);
        connect(adpcm, &F::arpeggioNumberChanged, this, &M::onInstrumentADPCMArpeggioNumberChanged);
        connect(adpcm, &F::arpeggioParameterChanged, this, &M::onInstrumentADPCMArpeggioParameterChanged);
        connect(adpcm, &F::pitchNumberChanged, this, &M::onInstrumentADPCMPitchNumberChanged);
        connect(adpcm, &F::pitchParameterChanged, this, &M::onInstrumentADPCMPitchParameterChanged);
        connect(adpcm, &F::panNumberChanged, this, &M::onInstrumentADPCMPanNumberChanged);
        connect(adpcm, &F::panParameterChanged, this, &M::onInstrumentADPCMPanParameterChanged);
        break;
    }
    // A drum kit announces sample changes only. They go to the same three handlers as those of an
    // ADPCM window, which is how an edit in one kind of window reaches the other.
    case InstrumentType::DRUMKIT: {
        using F = InstrumentEditorDrumkitForm;
        auto* kit = qobject_cast<F*>(&form);
        connect(kit, &F::sampleNumberChanged, this, &M::onInstrumentADPCMSampleNumberChanged);
        connect(kit, &F::sampleParameterChanged, this, &M::onInstrumentADPCMSampleParameterChanged);
        connect(kit, &F::sampleMemoryChanged, this, &M::onInstrumentADPCMSampleMemoryUpdated);
        break;
    }
    }
}
