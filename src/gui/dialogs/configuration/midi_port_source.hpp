#pragma once

#include <string>
#include <vector>

/// What the Sound page asks of MIDI input: interfaces and their ports. The program uses
/// the process's MidiInputManager; tests install lists of their own.
class MidiPortSource
{
public:
    virtual ~MidiPortSource() = default;
    virtual std::vector<std::string> apis() const;
    /// The interface of the input client in use ("Dummy" without one).
    virtual std::string currentApi() const;
    virtual std::vector<std::string> currentPorts() const;
    virtual bool currentSupportsVirtualPort() const;
    /// Ports of another interface, asked through a temporary client.
    virtual std::vector<std::string> portsOn(const std::string& api) const;
    virtual bool supportsVirtualPortOn(const std::string& api) const;

    static MidiPortSource& instance();
    /// Installs a replacement (not owned); nullptr returns to the MIDI input manager.
    static void install(MidiPortSource* replacement);
};
