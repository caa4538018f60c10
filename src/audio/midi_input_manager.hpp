#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

class RtMidiIn;

/// The program's one MIDI input client. It chooses the MIDI API by RtMidi's display
/// name, opens one input port (or a virtual port where the API has them) and passes
/// every incoming message, on RtMidi's input thread, to the installed handlers. It does
/// not look into the messages (see MidiMessage for reading them safely).
///
/// Failures come back as a false result with an optional error text, which is emptied
/// on success; no exception leaves the manager. Everything but the handler list is for
/// the GUI thread only.
class MidiInputManager
{
public:
    /// `length` is the number of bytes at `message`, which may be 0.
    using InputHandler = void (*)(double timeStamp, const uint8_t* message, size_t length, void* userData);

    /// The port number that asks openInputPort for a virtual port.
    static constexpr uint32_t virtualPort = 4294967295u;

    /// Made on first use, which must be on the GUI thread before any MIDI thread runs.
    static MidiInputManager& getInstance();

    MidiInputManager(const MidiInputManager&) = delete;
    MidiInputManager& operator=(const MidiInputManager&) = delete;

    /// RtMidi's compiled APIs in its order; one empty name when there are none.
    std::vector<std::string> getAvailableApis() const;
    bool isAvailableApi(const std::string& name) const;
    /// The API of the client, or "Dummy" when there is no client.
    std::string currentApiName() const;
    bool supportsVirtualPort() const;
    bool supportsVirtualPortOnApi(const std::string& name) const;
    /// Makes a client for the API of that name, keeping the current one (and its open
    /// port) when it already is for that API. An unknown name, the empty one included,
    /// leaves no client. Returns whether a client for the API exists afterwards.
    bool switchApi(const std::string& name, std::string* errorText = nullptr);

    /// Input port names of the client in port order; one empty name without a client.
    std::vector<std::string> getAvailablePorts() const;
    /// Input port names of the named API, read by a temporary client; one empty name
    /// for an unknown name or the dummy API.
    std::vector<std::string> getAvailablePortsOnApi(const std::string& name) const;
    /// Opens that port (virtualPort for a virtual one) as "HalvorQuintet MIDI In",
    /// closing the one open before.
    bool openInputPort(uint32_t portNumber, std::string* errorText = nullptr);
    /// Opens the first port of getAvailablePorts with that name.
    bool openInputPortByName(const std::string& portName, std::string* errorText = nullptr);

    /// Handlers run on the MIDI thread with the list locked, so they must not install
    /// or remove handlers; they should only hand the message on. A message that arrives
    /// while the list is being changed is dropped rather than delayed.
    void installInputHandler(InputHandler handler, void* userData);
    /// Removes the first pair equal to both; nothing when there is none.
    void uninstallInputHandler(InputHandler handler, void* userData);

    /// RtMidi's input callback; `userData` is the manager.
    static void onInput(double timeStamp, std::vector<unsigned char>* message, void* userData);

private:
    MidiInputManager();
    ~MidiInputManager();

    std::unique_ptr<RtMidiIn> midiIn;
    bool isPortOpened = false;
    std::mutex mutex;
    std::vector<std::pair<InputHandler, void*>> handlers;

    std::string portNameAt(uint32_t portNumber) const;
    void closePort();
};
