#pragma once

#include <RtAudio.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "audio/scoped_environment.hpp"
#include "audio/end_child_process.hpp"

extern char** environ;

/// A JACK server with the dummy driver that a test starts itself, under a name of its own,
/// so that it can stop the server under a running stream. The destructor stops it, so it
/// is stopped in every path out of the test. Clients find it through JACK_DEFAULT_SERVER,
/// which the holder sets (ScopedEnvironment) while the server is meant to be used.
class PrivateJackServer
{
public:
    explicit PrivateJackServer(unsigned int newRate) : rate(newRate)
    {
        static std::atomic<int> count{0};
        name = "hq-private-" + std::to_string(::getpid()) + "-" + std::to_string(count++);
    }
    ~PrivateJackServer()
    {
        stop();
        std::remove(logFile().c_str());
    }

    PrivateJackServer(const PrivateJackServer&) = delete;
    PrivateJackServer& operator=(const PrivateJackServer&) = delete;

    const std::string& serverName() const { return name; }

    /// Starts the server (again, after stop) and waits until it answers. A loaded machine
    /// may take long to bring it up: jack_wait is asked again, and a server that died on the
    /// way (JACK allows only eight servers on a machine, and other test runs come and go) is
    /// started again, for up to a minute in all.
    bool start()
    {
        stop();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (;;) {
            server = spawn({"jackd", "-n", name, "-t", "10000", "-d", "dummy", "-r", std::to_string(rate), "-p", "512"},
                           logFile());
            for (int wait = 0; server > 0 && wait < 4; ++wait) {
                const pid_t waiter = spawn({"jack_wait", "-s", name, "-w", "-t", "5"}, "/dev/null");
                int status = 0;
                if (waiter > 0 && ::waitpid(waiter, &status, 0) == waiter && WIFEXITED(status) &&
                    WEXITSTATUS(status) == 0 && answersClients())
                    return true;
                if (::waitpid(server, &status, WNOHANG) == server) server = -1;  // died: start it again
            }
            stop();
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
    }

    /// After a failed start: whether JACK refused because the machine runs as many servers
    /// as it allows, which is the machine's state and not the program's fault.
    bool isRefusedForTooManyServers() const
    {
        std::ifstream log(logFile());
        const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
        return text.find("Too many servers") != std::string::npos;
    }

    /// Ends the server as a user stopping it would (SIGTERM), and kills it when it does
    /// not end within twenty seconds.
    void stop()
    {
        if (server <= 0) return;
        endChildProcess(server);
        server = -1;
    }

    /// Whether the JACK tools this needs are installed.
    static bool isAvailable()
    {
        return std::system("command -v jackd >/dev/null && command -v jack_wait >/dev/null") == 0;
    }

private:
    unsigned int rate;
    std::string name;
    pid_t server = -1;

    /// A server that has just come up, on a loaded machine, refuses clients for a moment:
    /// ask as a client would, for up to ten seconds (as JackServerTest does).
    bool answersClients() const
    {
        const ScopedEnvironment useServer("JACK_DEFAULT_SERVER", name);
        for (int attempt = 0; attempt < 40; ++attempt) {
            if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(250));
            RtAudio probe(RtAudio::UNIX_JACK);
            if (probe.getDeviceCount() > 0) return true;
        }
        return false;
    }

    std::string logFile() const { return (std::filesystem::temp_directory_path() / (name + ".log")).string(); }

    /// Runs a program found on PATH with its output going to a file.
    static pid_t spawn(const std::vector<std::string>& arguments, const std::string& output)
    {
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        pid_t pid = -1;
        const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        return failed ? -1 : pid;
    }
};

/// Starts a PrivateJackServer in a test body; a machine that already runs as many JACK
/// servers as JACK allows skips the test, any other failure fails it.
#define HQ_START_PRIVATE_JACK_SERVER(server)                                                                           \
    do {                                                                                                               \
        if (!(server).start()) {                                                                                       \
            if ((server).isRefusedForTooManyServers())                                                                 \
                GTEST_SKIP() << "the machine already runs as many JACK servers as JACK allows";                        \
            FAIL() << "jackd " << (server).serverName() << " did not start";                                           \
        }                                                                                                              \
    } while (false)
