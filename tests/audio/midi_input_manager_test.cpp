#include "audio/midi_input_manager.hpp"

#include "audio/jack_server_test.hpp"
#include "audio/midi_message.hpp"

#include <RtMidi.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
using Bytes = std::vector<uint8_t>;

const Bytes noteOn = {0x90, 60, 100};
const Bytes noteOff = {0x80, 60, 0};
const Bytes programChange = {0xC2, 5};
// System exclusive for non-commercial use: sent until one arrives, to know a new
// connection carries messages; kept out of what the tests compare.
const Bytes probeMessage = {0xF0, 0x7D, 0x48, 0xF7};

struct Delivery
{
    int handler;
    Bytes bytes;
    bool operator==(const Delivery& other) const { return handler == other.handler && bytes == other.bytes; }
};

// NOLINTNEXTLINE(readability-identifier-naming): GoogleTest prints a value through this name.
void PrintTo(const Delivery& delivery, std::ostream* out)
{
    *out << "handler " << delivery.handler << " got " << testing::PrintToString(delivery.bytes);
}

/// What the handlers were given, in the order they were called. Handler<N> records as
/// handler N; the recorder is their user data.
class Recorder
{
public:
    template <int N>
    static void handler(double, const uint8_t* message, size_t length, void* userData)
    {
        static_cast<Recorder*>(userData)->record(N, MidiMessage(message, length));
    }

    /// Waits until a message passes `isWanted`; the limit only guards against a hang.
    template <typename Predicate>
    bool waitFor(Predicate isWanted, std::chrono::milliseconds limit = std::chrono::seconds(20))
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, limit,
                                [&] { return std::any_of(deliveries.begin(), deliveries.end(), isWanted); });
    }

    bool waitFor(const Bytes& bytes, int handler)
    {
        return waitFor([&](const Delivery& d) { return d.bytes == bytes && d.handler == handler; });
    }

    /// Everything but the probes.
    std::vector<Delivery> messages()
    {
        std::lock_guard<std::mutex> lock(mutex);
        std::vector<Delivery> result;
        std::copy_if(deliveries.begin(), deliveries.end(), std::back_inserter(result),
                     [](const Delivery& d) { return d.bytes != probeMessage; });
        return result;
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Delivery> deliveries;

    void record(int handler, const MidiMessage& message)
    {
        std::lock_guard<std::mutex> lock(mutex);
        Bytes bytes;
        for (size_t i = 0; i < message.size(); ++i)
            bytes.push_back(message.at(i));
        deliveries.push_back({handler, bytes});
        changed.notify_all();
    }
};

/// The messages one handler received, a copy next to its original counted once.
std::vector<Bytes> distinctInOrder(const std::vector<Delivery>& deliveries, int handler)
{
    std::vector<Bytes> messages;
    for (const Delivery& delivery : deliveries) {
        if (delivery.handler == handler && (messages.empty() || messages.back() != delivery.bytes)) {
            messages.push_back(delivery.bytes);
        }
    }
    return messages;
}

/// Installed for the life of the object, so that no test leaves a handler behind in
/// the program-wide manager.
class ScopedHandler
{
public:
    ScopedHandler(MidiInputManager::InputHandler newHandler, void* newUserData)
        : handler(newHandler), userData(newUserData)
    {
        MidiInputManager::getInstance().installInputHandler(newHandler, newUserData);
    }
    ~ScopedHandler() { MidiInputManager::getInstance().uninstallInputHandler(handler, userData); }
    ScopedHandler(const ScopedHandler&) = delete;
    ScopedHandler& operator=(const ScopedHandler&) = delete;

private:
    MidiInputManager::InputHandler handler;
    void* userData;
};

void deliver(const Bytes& bytes)
{
    std::vector<unsigned char> message(bytes.begin(), bytes.end());
    MidiInputManager::onInput(0.0, &message, &MidiInputManager::getInstance());
}

class MidiInputManagerTest : public ::testing::Test
{
protected:
    MidiInputManager& manager = MidiInputManager::getInstance();
    Recorder recorder;

    void SetUp() override { manager.switchApi(""); }
    void TearDown() override { manager.switchApi(""); }
};

TEST_F(MidiInputManagerTest, WithoutAClientEveryOperationFailsWithItsText)
{
    std::string error = "stale";
    EXPECT_FALSE(manager.switchApi("", &error));
    EXPECT_EQ(error, "No available midi api.");
    EXPECT_FALSE(manager.switchApi("jack", &error));  // names compare byte for byte
    EXPECT_EQ(error, "No available midi api.");

    EXPECT_EQ(manager.currentApiName(), "Dummy");
    EXPECT_FALSE(manager.supportsVirtualPort());
    EXPECT_EQ(manager.getAvailablePorts(), std::vector<std::string>{""});

    EXPECT_FALSE(manager.openInputPort(0, &error));
    EXPECT_EQ(error, "Not opened input client.");
    EXPECT_FALSE(manager.openInputPort(MidiInputManager::virtualPort, &error));
    EXPECT_EQ(error, "Not opened input client.");
    EXPECT_FALSE(manager.openInputPortByName("some port", &error));
    EXPECT_EQ(error, "There is no port such the name.");
    // The one empty name of the list is found, and then there is no client to open it.
    EXPECT_FALSE(manager.openInputPortByName("", &error));
    EXPECT_EQ(error, "Not opened input client.");
}

TEST_F(MidiInputManagerTest, KnowsItsApisByRtMidisDisplayNames)
{
    const std::vector<std::string> apis = manager.getAvailableApis();
    EXPECT_NE(std::find(apis.begin(), apis.end(), "Jack"), apis.end());
    EXPECT_TRUE(manager.isAvailableApi("Jack"));
    EXPECT_FALSE(manager.isAvailableApi("JACK"));
    EXPECT_FALSE(manager.isAvailableApi(""));

    struct Case
    {
        const char* api;
        bool hasVirtualPorts;
    };
    for (const Case& c : std::vector<Case>{{"Jack", true},
                                           {"ALSA", true},
                                           {"Windows MultiMedia", false},  // not on this system
                                           {"Dummy", false},
                                           {"", false}}) {
        EXPECT_EQ(manager.supportsVirtualPortOnApi(c.api), c.hasVirtualPorts) << c.api;
    }

    EXPECT_EQ(manager.getAvailablePortsOnApi("Dummy"), std::vector<std::string>{""});
    EXPECT_EQ(manager.getAvailablePortsOnApi("no such api"), std::vector<std::string>{""});
}

TEST_F(MidiInputManagerTest, ApiWhoseClientCannotBeMadeLeavesNoClient)
{
    if (std::filesystem::exists("/dev/snd/seq")) {
        GTEST_SKIP() << "this machine has an ALSA sequencer, so an ALSA client can be made";
    }
    std::string error;
    EXPECT_FALSE(manager.switchApi("ALSA", &error));
    EXPECT_FALSE(error.empty());  // RtMidi's own message
    EXPECT_EQ(manager.currentApiName(), "Dummy");
    EXPECT_EQ(manager.getAvailablePorts(), std::vector<std::string>{""});
}

TEST_F(MidiInputManagerTest, HandlersRunInInstallOrderAndUninstallRemovesTheFirstMatch)
{
    Recorder other;
    manager.installInputHandler(&Recorder::handler<1>, &recorder);
    manager.installInputHandler(&Recorder::handler<2>, &recorder);
    manager.installInputHandler(&Recorder::handler<1>, &recorder);
    deliver(noteOn);

    // A pair that differs in its user data alone is another pair.
    manager.uninstallInputHandler(&Recorder::handler<1>, &other);
    manager.uninstallInputHandler(&Recorder::handler<1>, &recorder);
    deliver(noteOff);

    manager.uninstallInputHandler(&Recorder::handler<2>, &recorder);
    manager.uninstallInputHandler(&Recorder::handler<1>, &recorder);
    deliver(programChange);  // no handler left
    EXPECT_EQ(recorder.messages(),
              (std::vector<Delivery>{{1, noteOn}, {2, noteOn}, {1, noteOn}, {2, noteOff}, {1, noteOff}}));
}

TEST_F(MidiInputManagerTest, HandlersSeeTheWholeMessageAndNothingMore)
{
    ScopedHandler handler(&Recorder::handler<1>, &recorder);
    deliver(programChange);
    deliver({});
    deliver({0x90});
    EXPECT_EQ(recorder.messages(), (std::vector<Delivery>{{1, programChange}, {1, {}}, {1, {0x90}}}));
}

/// A handler that can be made to stay inside its call, keeping the list locked, as a
/// running handler does while another message arrives.
struct Gate
{
    std::mutex mutex;
    std::condition_variable changed;
    bool isClosed = true;
    bool isEntered = false;

    static void handler(double, const uint8_t*, size_t, void* userData)
    {
        auto* gate = static_cast<Gate*>(userData);
        std::unique_lock<std::mutex> lock(gate->mutex);
        gate->isEntered = true;
        gate->changed.notify_all();
        gate->changed.wait(lock, [gate] { return !gate->isClosed; });
    }

    bool waitUntilEntered()
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(20), [this] { return isEntered; });
    }

    void open()
    {
        std::lock_guard<std::mutex> lock(mutex);
        isClosed = false;
        changed.notify_all();
    }
};

TEST_F(MidiInputManagerTest, MessageMeetingTheLockBusyIsDroppedAndTheNextOneDelivered)
{
    Gate gate;
    ScopedHandler blocking(&Gate::handler, &gate);
    ScopedHandler recording(&Recorder::handler<1>, &recorder);

    std::thread midiThread([] { deliver(noteOn); });
    ASSERT_TRUE(gate.waitUntilEntered());
    deliver(noteOff);  // returns at once: dropped, not delayed
    gate.open();
    midiThread.join();

    deliver(programChange);
    EXPECT_EQ(recorder.messages(), (std::vector<Delivery>{{1, noteOn}, {1, programChange}}));
}

/// JACK MIDI against the test command's server: a test client of its own sends to the
/// manager's port.
class MidiInputJackTest : public JackServerTest
{
protected:
    MidiInputManager& manager = MidiInputManager::getInstance();
    Recorder recorder;
    std::string senderClient = "hq-test-sender-" + std::to_string(getpid());
    std::unique_ptr<RtMidiOut> sender;

    void SetUp() override
    {
        JackServerTest::SetUp();
        if (!hasServer()) return;
        sender = std::make_unique<RtMidiOut>(RtMidi::UNIX_JACK, senderClient);
        useNewClient();
    }

    void TearDown() override
    {
        manager.switchApi("");
        sender.reset();
    }

    void useNewClient()
    {
        manager.switchApi("");
        std::string error = "stale";
        ASSERT_TRUE(manager.switchApi("Jack", &error)) << error;
        EXPECT_EQ(error, "");
    }

    void send(const Bytes& bytes) { sender->sendMessage(bytes.data(), bytes.size()); }

    /// A new connection carries messages from a later cycle of the server on; sends
    /// probes until one arrives (at handler 1).
    bool carriesMessages(std::chrono::milliseconds limit)
    {
        const auto started = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - started < limit) {
            send(probeMessage);
            if (recorder.waitFor([](const Delivery& d) { return d.bytes == probeMessage; },
                                 std::chrono::milliseconds(20))) {
                return true;
            }
        }
        return false;
    }

    /// A busy server (every test program runs at once) drops the events of a cycle that
    /// a client did not finish in time, so each message is sent again until the last
    /// handler has it. A copy that was only late arrives before the next message, so
    /// copies are always next to each other.
    void sendUntilReceived(const Bytes& bytes, int lastHandler)
    {
        for (int attempt = 0; attempt < 40; ++attempt) {
            send(bytes);
            if (recorder.waitFor([&](const Delivery& d) { return d.bytes == bytes && d.handler == lastHandler; },
                                 std::chrono::milliseconds(500))) {
                return;
            }
        }
        FAIL() << "never received " << testing::PrintToString(bytes);
    }

    /// The JACK MIDI input ports, as the sender sees them.
    std::vector<std::string> inputPorts()
    {
        std::vector<std::string> names;
        for (unsigned int port = 0; port < sender->getPortCount(); ++port)
            names.push_back(sender->getPortName(port));
        return names;
    }
};

TEST_F(MidiInputJackTest, PortOpenedByNameDeliversNotesAndProgramChangesToEveryHandlerInOrder)
{
    sender->openVirtualPort("out");
    const std::string senderPort = senderClient + ":out";
    const std::vector<std::string> ports = manager.getAvailablePorts();
    EXPECT_NE(std::find(ports.begin(), ports.end(), senderPort), ports.end());
    const std::vector<std::string> listed = manager.getAvailablePortsOnApi("Jack");
    EXPECT_NE(std::find(listed.begin(), listed.end(), senderPort), listed.end());

    std::string error = "stale";
    ASSERT_TRUE(manager.openInputPortByName(senderPort, &error)) << error;
    EXPECT_EQ(error, "");
    ScopedHandler first(&Recorder::handler<1>, &recorder);
    ScopedHandler second(&Recorder::handler<2>, &recorder);
    ASSERT_TRUE(carriesMessages(std::chrono::seconds(20)));

    for (const Bytes& message : {noteOn, noteOff, programChange})
        sendUntilReceived(message, 2);
    const std::vector<Delivery> deliveries = recorder.messages();
    ASSERT_EQ(deliveries.size() % 2, 0u);
    for (size_t i = 0; i < deliveries.size(); i += 2) {
        EXPECT_EQ(deliveries[i], (Delivery{1, deliveries[i + 1].bytes})) << "each message reaches handler 1 first";
        EXPECT_EQ(deliveries[i + 1].handler, 2);
    }
    EXPECT_EQ(distinctInOrder(deliveries, 2), (std::vector<Bytes>{noteOn, noteOff, programChange}));

    // Switching to the API in use keeps the client and its open port.
    ASSERT_TRUE(manager.switchApi("Jack", &error)) << error;
    sendUntilReceived({0x91, 64, 90}, 2);

    // Asking for a name that no port has fails and leaves the open port as it was.
    EXPECT_FALSE(manager.openInputPortByName("no such client:port", &error));
    EXPECT_EQ(error, "There is no port such the name.");
    sendUntilReceived({0x92, 65, 80}, 2);
}

TEST_F(MidiInputJackTest, VirtualPortReceivesFromAClientThatConnectsToIt)
{
    EXPECT_TRUE(manager.supportsVirtualPort());
    EXPECT_EQ(manager.currentApiName(), "Jack");
    ScopedHandler handler(&Recorder::handler<1>, &recorder);

    // Other test programs may open ports on the same server at the same time: the new
    // port is taken for ours only when it is the only one that appeared, and known to
    // be ours once the probes sent to it arrive.
    std::string ownPort;
    bool isConnected = false;
    for (int attempt = 0; attempt < 5 && !isConnected; ++attempt) {
        useNewClient();
        if (sender->isPortOpen()) sender->closePort();
        const std::vector<std::string> before = inputPorts();
        std::string error = "stale";
        ASSERT_TRUE(manager.openInputPort(MidiInputManager::virtualPort, &error)) << error;
        EXPECT_EQ(error, "");

        const std::vector<std::string> after = inputPorts();
        std::vector<std::string> appeared;
        std::copy_if(after.begin(), after.end(), std::back_inserter(appeared), [&](const std::string& port) {
            return std::find(before.begin(), before.end(), port) == before.end();
        });
        if (appeared.size() != 1) continue;
        ownPort = appeared.front();
        const auto index = std::find(after.begin(), after.end(), ownPort) - after.begin();
        sender->openPort(static_cast<unsigned int>(index), "out");
        isConnected = carriesMessages(std::chrono::seconds(5));
    }
    ASSERT_TRUE(isConnected);
    EXPECT_EQ(ownPort.substr(ownPort.find(':') + 1), "HalvorQuintet MIDI In");

    sendUntilReceived(noteOn, 1);
    sendUntilReceived(programChange, 1);
    EXPECT_EQ(distinctInOrder(recorder.messages(), 1), (std::vector<Bytes>{noteOn, programChange}));
}

TEST_F(MidiInputJackTest, PortsThatDoNotExistAreNotOpened)
{
    std::string error;
    EXPECT_FALSE(manager.openInputPortByName("no such client:port", &error));
    EXPECT_EQ(error, "There is no port such the name.");
    EXPECT_FALSE(manager.openInputPort(100000, &error));
    EXPECT_EQ(error, "There is no port such the number.");
}
}  // namespace
