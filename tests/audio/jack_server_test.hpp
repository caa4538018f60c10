#pragma once

#include <RtAudio.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "audio/jack_turn.hpp"
#include "audio/scoped_environment.hpp"

#if defined(__SANITIZE_THREAD__)
#define HQ_JACK_UNDER_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define HQ_JACK_UNDER_TSAN 1
#endif
#endif

/// Base of the tests that run against a real JACK server. The test command starts one
/// with the dummy driver and names it in JACK_DEFAULT_SERVER. Without that variable the
/// tests skip; with it, a server that does not answer is a failure, never a skip.
///
/// A fixture may ask for the test command's second server, which runs at 48000 Hz and is
/// named in HQ_JACK_48K_SERVER: JACK_DEFAULT_SERVER then names that one for the test.
///
/// The tests take turns on JACK, one at a time on the machine (JackTurn).
class JackServerTest : public ::testing::Test
{
protected:
    explicit JackServerTest(const char* newServerVariable = "JACK_DEFAULT_SERVER") : serverVariable(newServerVariable)
    {}

    // The turn is given back after the derived fixture has closed its clients.
    ~JackServerTest() override = default;

    void SetUp() override
    {
        const char* server = std::getenv(serverVariable.c_str());
        if (server == nullptr || *server == '\0') {
            GTEST_SKIP() << serverVariable << " is not set: start `jackd -n NAME -d dummy -r "
                         << (serverVariable == "JACK_DEFAULT_SERVER" ? "44100" : "48000") << " -p 512` and export "
                         << serverVariable << "=NAME to run this test";
        }
        if (serverVariable != "JACK_DEFAULT_SERVER")
            useServer = std::make_unique<ScopedEnvironment>("JACK_DEFAULT_SERVER", server);
#ifdef HQ_JACK_UNDER_TSAN
        GTEST_SKIP() << "libjack and RtAudio are not built for ThreadSanitizer: libjack's lock-free "
                        "ring buffers read as races, and RtAudio stops a JACK stream by waiting on a "
                        "mutex it does not hold. The plain and AddressSanitizer builds run this test";
#endif
        // A missing server must show as a failure, not be started behind the test's back.
        setenv("JACK_NO_START_SERVER", "1", 0);

        turn = std::make_unique<JackTurn>();
        ASSERT_TRUE(turn->isTaken()) << "cannot lock " << turn->lockFile();

        // A busy server (the previous test's clients still being removed, a loaded machine)
        // refuses a new client for a moment: ask again for up to ten seconds.
        unsigned int devices = 0;
        for (int attempt = 0; attempt < 40 && devices == 0; ++attempt) {
            if (attempt > 0) usleep(250000);
            RtAudio probe(RtAudio::UNIX_JACK);
            devices = probe.getDeviceCount();
        }
        ASSERT_GT(devices, 0u) << "no JACK server answers as \"" << server << "\" (JACK_DEFAULT_SERVER)";
    }

    /// For the SetUp of a derived fixture: whether the test is to go on.
    bool hasServer() const { return !IsSkipped() && !HasFatalFailure(); }

    /// What `ask` (a query that opens a JACK client of its own: a device list, a default
    /// device) answers, asked again for up to ten seconds while the answer is empty: a
    /// client of a test run on another server of the machine, named as this one, can
    /// take its socket for a moment.
    template <class Ask>
    static auto askJack(Ask ask)
    {
        auto answer = ask();
        for (int attempt = 0; attempt < 40 && answer.isEmpty(); ++attempt) {
            usleep(250000);
            answer = ask();
        }
        return answer;
    }

private:
    std::string serverVariable;
    std::unique_ptr<ScopedEnvironment> useServer;
    std::unique_ptr<JackTurn> turn;
};
