#pragma once

#include <QObject>
#include <QWidget>
#include <functional>
#include <memory>
#include <unordered_map>
#include "instrument/abstract_instrument.hpp"
#include "instrument/envelope_fm.hpp"
#include "model/sound_source.hpp"

/// Keeps the editor window of each instrument (at most one per number) and relays the
/// announcements of one window to the others: a change of which property an instrument
/// uses refreshes the users lines of every window of that kind, the sender included; an
/// edit inside a property reloads it in every other window that can show it. Windows
/// carry their instrument's sound source and type as the dynamic properties "Source"
/// and "Type". The map's shared references keep the parentless windows alive.
class InstrumentFormManager : public QObject
{
    Q_OBJECT

public:
    InstrumentFormManager() = default;

    /// Registers the window unless the number has one; then the new window is dropped.
    void add(int instNum, std::shared_ptr<QWidget> form, SoundSource source, InstrumentType type);
    std::shared_ptr<QWidget> getForm(int instNum) const;
    /// Activates a visible window, shows a hidden one; nothing without a window.
    void showForm(int instNum);
    /// What getActiveFormNumber gives when no editor window is the active window.
    static constexpr int noActiveForm = -1;
    /// The number of the window that is the active window, noActiveForm when none is.
    int getActiveFormNumber() const;
    /// std::out_of_range for a number without a window.
    SoundSource getFormSource(int instNum) const;
    InstrumentType getFormType(int instNum) const;
    /// Closes and drops the window, then refreshes every users line.
    void remove(int instNum);
    /// After instruments a and b exchanged numbers: the windows follow them.
    void swap(int a, int b);
    void closeAll();
    void clearAll();
    void updateByConfiguration();
    /// Connects every number-changed, parameter-changed and sample-memory signal of a
    /// new window of that type to the slots below (the pan signals included, so that pan
    /// users lines stay current). The window's creator calls it before registering it.
    void connectFormSignals(QWidget& form, InstrumentType type);

public slots:
    void onInstrumentFMEnvelopeNumberChanged();
    void onInstrumentFMEnvelopeParameterChanged(int envNum, int fromInstNum);
    void onInstrumentFMLFONumberChanged();
    void onInstrumentFMLFOParameterChanged(int lfoNum, int fromInstNum);
    void onInstrumentFMOperatorSequenceNumberChanged();
    void onInstrumentFMOperatorSequenceParameterChanged(FMEnvelopeParameter param, int opSeqNum, int fromInstNum);
    void onInstrumentFMArpeggioNumberChanged();
    void onInstrumentFMArpeggioParameterChanged(int arpNum, int fromInstNum);
    void onInstrumentFMPitchNumberChanged();
    void onInstrumentFMPitchParameterChanged(int ptNum, int fromInstNum);
    void onInstrumentFMPanNumberChanged();
    void onInstrumentFMPanParameterChanged(int panNum, int fromInstNum);
    void onInstrumentSSGWaveformNumberChanged();
    void onInstrumentSSGWaveformParameterChanged(int wfNum, int fromInstNum);
    void onInstrumentSSGToneNoiseNumberChanged();
    void onInstrumentSSGToneNoiseParameterChanged(int tnNum, int fromInstNum);
    void onInstrumentSSGEnvelopeNumberChanged();
    void onInstrumentSSGEnvelopeParameterChanged(int envNum, int fromInstNum);
    void onInstrumentSSGArpeggioNumberChanged();
    void onInstrumentSSGArpeggioParameterChanged(int arpNum, int fromInstNum);
    void onInstrumentSSGPitchNumberChanged();
    void onInstrumentSSGPitchParameterChanged(int ptNum, int fromInstNum);
    void onInstrumentADPCMSampleNumberChanged();
    void onInstrumentADPCMSampleParameterChanged(int sampNum, int fromInstNum);
    void onInstrumentADPCMSampleMemoryUpdated();
    void onInstrumentADPCMEnvelopeNumberChanged();
    void onInstrumentADPCMEnvelopeParameterChanged(int envNum, int fromInstNum);
    void onInstrumentADPCMArpeggioNumberChanged();
    void onInstrumentADPCMArpeggioParameterChanged(int arpNum, int fromInstNum);
    void onInstrumentADPCMPitchNumberChanged();
    void onInstrumentADPCMPitchParameterChanged(int ptNum, int fromInstNum);
    void onInstrumentADPCMPanNumberChanged();
    void onInstrumentADPCMPanParameterChanged(int panNum, int fromInstNum);

private:
    std::unordered_map<int, std::shared_ptr<QWidget>> map;

    /// Every window whose property `name` has `value`, except the one under `skip`.
    void forEach(const char* name, int value, int skip, const std::function<void(QWidget*)>& call) const;
    template <class Form>
    void notifyNumberChanged(const char* name, int value, void (Form::*slot)()) const;
    template <class Form>
    void notifyParameterChanged(const char* name, int value, int skip, void (Form::*slot)(int), int number) const;
    void refreshAllUsers();
    void renumber(int instNum);
};
