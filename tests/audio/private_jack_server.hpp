#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

/// A JACK server with the dummy driver that a test starts itself, under a name of its own,
/// so that it can stop the server under a running stream. The destructor stops it, so it
/// is stopped in every path out of the test. Clients find it through JACK_DEFAULT_SERVER,
/// which the holder sets (ScopedEnvironment) while the server is meant to be used.
class PrivateJackServer
{
public:
    explicit PrivateJackServer(unsigned int rate) : rate(rate)
    {
        static std::atomic<int> count{0};
        name = "hq-private-" + std::to_string(::getpid()) + "-" + std::to_string(count++);
    }
    ~PrivateJackServer() { stop(); }

    PrivateJackServer(const PrivateJackServer&) = delete;
    PrivateJackServer& operator=(const PrivateJackServer&) = delete;

    const std::string& serverName() const { return name; }

    /// Starts the server (again, after stop) and waits until it answers. A loaded machine
    /// may take long to bring it up: jack_wait is asked again, and a server that died on the
    /// way is started again, for up to a minute in all.
    bool start()
    {
        stop();
        for (int attempt = 0; attempt < 3; ++attempt) {
            server = spawn({"jackd", "-n", name, "-t", "10000", "-d", "dummy", "-r", std::to_string(rate), "-p",
                            "512"});
            if (server <= 0) return false;
            for (int wait = 0; wait < 4; ++wait) {
                const pid_t waiter = spawn({"jack_wait", "-s", name, "-w", "-t", "5"});
                int status = 0;
                if (waiter > 0 && ::waitpid(waiter, &status, 0) == waiter && WIFEXITED(status) &&
                    WEXITSTATUS(status) == 0)
                    return true;
                if (::waitpid(server, &status, WNOHANG) == server) break;  // died: start it again
            }
            stop();
        }
        return false;
    }

    /// Ends the server as a user stopping it would (SIGTERM), and kills it when it does
    /// not end within twenty seconds.
    void stop()
    {
        if (server <= 0) return;
        ::kill(server, SIGTERM);
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (::waitpid(server, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(server, SIGKILL);
                ::waitpid(server, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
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

    /// Runs a program found on PATH with its output thrown away.
    static pid_t spawn(const std::vector<std::string>& arguments)
    {
        std::vector<char*> argv;
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        return failed ? -1 : pid;
    }
};
