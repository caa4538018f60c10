#include "audio/midi_input_manager.hpp"

#include <RtMidi.h>

#include <algorithm>
#include <exception>

namespace
{
const char* const clientName = "HalvorQuintet Rx";
constexpr unsigned int queueSizeLimit = 8192;
const char* const midiPortName = "HalvorQuintet MIDI In";
const char* const listingClientName = "RtMidi Input Client";
constexpr unsigned int listingQueueSizeLimit = 100;

const char* const noApiText = "No available midi api.";
const char* const noClientText = "Not opened input client.";
const char* const noPortNameText = "There is no port such the name.";
const char* const noPortNumberText = "There is no port such the number.";
constexpr int openByNameAttempts = 3;

/// RtMidi 5.0 gives its dummy API the display name of the Web MIDI API and the other
/// way round (its name table is in another order than its enumeration); these two are
/// named here so that "Dummy" means the dummy API.
std::string displayName(RtMidi::Api api)
{
    switch (api) {
    case RtMidi::RTMIDI_DUMMY:
        return "Dummy";
    case RtMidi::WEB_MIDI_API:
        return "Web MIDI API";
    default:
        return RtMidi::getApiDisplayName(api);
    }
}

std::vector<RtMidi::Api> compiledApis()
{
    std::vector<RtMidi::Api> apis;
    RtMidi::getCompiledApi(apis);
    return apis;
}

/// The compiled API of that display name, or UNSPECIFIED when none has it.
RtMidi::Api compiledApiNamed(const std::string& name)
{
    for (RtMidi::Api api : compiledApis()) {
        if (displayName(api) == name) return api;
    }
    return RtMidi::UNSPECIFIED;
}

bool hasVirtualPorts(RtMidi::Api api)
{
    return api == RtMidi::MACOSX_CORE || api == RtMidi::LINUX_ALSA || api == RtMidi::UNIX_JACK;
}

void setText(std::string* text, const std::string& value)
{
    if (text) *text = value;
}

/// Reads the names one by one: what was read before an error is still the answer.
std::vector<std::string> inputPortNames(RtMidiIn& client)
{
    std::vector<std::string> names;
    try {
        const unsigned int count = client.getPortCount();
        for (unsigned int port = 0; port < count; ++port)
            names.push_back(client.getPortName(port));
    } catch (const RtMidiError& error) {
        error.printMessage();
    } catch (const std::exception&) {}
    return names;
}
}  // namespace

MidiInputManager::MidiInputManager() = default;

// Out of line: RtMidiIn is complete only here. Deleting the client closes its port.
MidiInputManager::~MidiInputManager() = default;

MidiInputManager& MidiInputManager::getInstance()
{
    static MidiInputManager instance;
    return instance;
}

std::vector<std::string> MidiInputManager::getAvailableApis() const
{
    std::vector<std::string> names;
    for (RtMidi::Api api : compiledApis())
        names.push_back(displayName(api));
    if (names.empty()) names.emplace_back();
    return names;
}

bool MidiInputManager::isAvailableApi(const std::string& name) const
{
    const std::vector<std::string> names = getAvailableApis();
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::string MidiInputManager::currentApiName() const
{
    return displayName(midiIn ? midiIn->getCurrentApi() : RtMidi::RTMIDI_DUMMY);
}

bool MidiInputManager::supportsVirtualPort() const { return midiIn && hasVirtualPorts(midiIn->getCurrentApi()); }

bool MidiInputManager::supportsVirtualPortOnApi(const std::string& name) const
{
    return hasVirtualPorts(compiledApiNamed(name));
}

bool MidiInputManager::switchApi(const std::string& name, std::string* errorText)
{
    const RtMidi::Api api = compiledApiNamed(name);
    if (api == RtMidi::UNSPECIFIED) {
        midiIn.reset();
        isPortOpened = false;
        setText(errorText, noApiText);
        return false;
    }
    if (midiIn && midiIn->getCurrentApi() == api) {
        setText(errorText, "");
        return true;
    }

    std::unique_ptr<RtMidiIn> client;
    bool isFailed = false;
    std::string failure;
    try {
        client = std::make_unique<RtMidiIn>(api, clientName, queueSizeLimit);
        // System-exclusive and timing messages pass; active sensing would only be noise.
        client->ignoreTypes(false, false, true);
        client->setCallback(&MidiInputManager::onInput, this);
    } catch (const RtMidiError& error) {
        error.printMessage();
        isFailed = true;
        failure = error.getMessage();
    } catch (const std::exception& error) {  // RtMidi's inline helpers throw these too
        isFailed = true;
        failure = error.what();
    }
    if (isFailed) {
        setText(errorText, failure);
        midiIn.reset();
        isPortOpened = false;
        return false;
    }

    setText(errorText, "");
    midiIn = std::move(client);
    isPortOpened = false;
    return true;
}

std::vector<std::string> MidiInputManager::getAvailablePorts() const
{
    if (!midiIn) return {std::string()};
    return inputPortNames(*midiIn);
}

std::vector<std::string> MidiInputManager::getAvailablePortsOnApi(const std::string& name) const
{
    const RtMidi::Api api = compiledApiNamed(name);
    if (api == RtMidi::UNSPECIFIED || api == RtMidi::RTMIDI_DUMMY) return {std::string()};
    try {
        RtMidiIn client(api, listingClientName, listingQueueSizeLimit);
        return inputPortNames(client);
    } catch (const RtMidiError& error) {
        error.printMessage();
    } catch (const std::exception&) {}
    return {};
}

bool MidiInputManager::openInputPort(uint32_t portNumber, std::string* errorText)
{
    if (!midiIn) {
        setText(errorText, noClientText);
        isPortOpened = false;
        return false;
    }

    try {
        if (isPortOpened) {
            midiIn->closePort();
            isPortOpened = false;
        }
        if (portNumber == virtualPort) {
            midiIn->openVirtualPort(midiPortName);
            // Some APIs report a virtual port as not open; it is open all the same.
            isPortOpened = true;
        } else {
            // RtMidi only warns about a port that does not exist, and then reports it
            // open; asking for one is a failure all the same.
            if (portNumber >= midiIn->getPortCount()) {
                setText(errorText, noPortNumberText);
                return false;
            }
            midiIn->openPort(portNumber, midiPortName);
            isPortOpened = midiIn->isPortOpen();
        }
    } catch (const std::exception& error) {  // RtMidiError, or one of RtMidi's inline helpers
        setText(errorText, error.what());
        isPortOpened = false;
        return false;
    }

    setText(errorText, "");
    return true;
}

bool MidiInputManager::openInputPortByName(const std::string& portName, std::string* errorText)
{
    // Ports are opened by number, and other programs add and remove ports between the
    // listing and the opening, so the number is checked against the name afterwards.
    bool hasOpenedAnother = false;
    for (int attempt = 0; attempt < openByNameAttempts; ++attempt) {
        const std::vector<std::string> ports = getAvailablePorts();
        const auto port = std::find(ports.begin(), ports.end(), portName);
        if (port == ports.end()) break;
        const auto number = static_cast<uint32_t>(port - ports.begin());
        if (!openInputPort(number, errorText)) return false;
        if (portNameAt(number) == portName) return true;
        hasOpenedAnother = true;
    }
    // A port of another name that this call opened is closed again; a name that no port
    // has leaves the port open before untouched.
    if (hasOpenedAnother) closePort();
    setText(errorText, noPortNameText);
    return false;
}

std::string MidiInputManager::portNameAt(uint32_t portNumber) const
{
    if (!midiIn) return std::string();
    try {
        return midiIn->getPortName(portNumber);
    } catch (const std::exception&) {
        return std::string();
    }
}

void MidiInputManager::closePort()
{
    if (!midiIn || !isPortOpened) return;
    try {
        midiIn->closePort();
    } catch (const std::exception&) {}
    isPortOpened = false;
}

void MidiInputManager::installInputHandler(InputHandler handler, void* userData)
{
    std::lock_guard<std::mutex> lock(mutex);
    handlers.emplace_back(handler, userData);
}

void MidiInputManager::uninstallInputHandler(InputHandler handler, void* userData)
{
    std::lock_guard<std::mutex> lock(mutex);
    const auto pair = std::find(handlers.begin(), handlers.end(), std::make_pair(handler, userData));
    if (pair != handlers.end()) handlers.erase(pair);
}

void MidiInputManager::onInput(double timeStamp, std::vector<unsigned char>* message, void* userData)
{
    auto* manager = static_cast<MidiInputManager*>(userData);
    if (!manager || !message) return;
    std::unique_lock<std::mutex> lock(manager->mutex, std::try_to_lock);
    if (!lock.owns_lock()) return;  // the list is being changed: this message is dropped
    for (const auto& [handler, handlerData] : manager->handlers) {
        handler(timeStamp, message->data(), message->size(), handlerData);
    }
}
