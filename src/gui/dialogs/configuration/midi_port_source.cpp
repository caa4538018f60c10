/*
 * Answers questions about MIDI interfaces and ports by forwarding them to the MidiInputManager,
 * unless a replacement source has been installed.
 */
#include "gui/dialogs/configuration/midi_port_source.hpp"

#include "audio/midi_input_manager.hpp"

namespace
{
// Not owned: whoever installs a source must keep it alive until install(nullptr) or another source
// takes its place.
MidiPortSource* installed = nullptr;
}

std::vector<std::string> MidiPortSource::apis() const { return MidiInputManager::getInstance().getAvailableApis(); }

std::string MidiPortSource::currentApi() const { return MidiInputManager::getInstance().currentApiName(); }

std::vector<std::string> MidiPortSource::currentPorts() const
{
    return MidiInputManager::getInstance().getAvailablePorts();
}

bool MidiPortSource::currentSupportsVirtualPort() const
{
    return MidiInputManager::getInstance().supportsVirtualPort();
}

std::vector<std::string> MidiPortSource::portsOn(const std::string& api) const
{
    return MidiInputManager::getInstance().getAvailablePortsOnApi(api);
}

bool MidiPortSource::supportsVirtualPortOn(const std::string& api) const
{
    return MidiInputManager::getInstance().supportsVirtualPortOnApi(api);
}

MidiPortSource& MidiPortSource::instance()
{
    static MidiPortSource manager;
    // Decided at each call, so a reference obtained before install() still leads to the earlier
    // source.
    return installed ? *installed : manager;
}

void MidiPortSource::install(MidiPortSource* replacement) { installed = replacement; }
