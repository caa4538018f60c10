#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "audio/scoped_environment.hpp"
#include "audio/end_child_process.hpp"

extern char** environ;

/// A PulseAudio user server with one null sink that a test starts itself, in a folder of
/// its own, so that it can end the server under a running stream and start it again. The
/// destructor ends it and removes the folder. Clients find it through PULSE_SERVER, which
/// the holder sets (ScopedEnvironment, with `address`) while the server is meant to be used.
class PrivatePulseServer
{
public:
    PrivatePulseServer()
    {
        static std::atomic<int> count{0};
        folder = std::filesystem::temp_directory_path() /
                 ("hq-pulse-" + std::to_string(::getpid()) + "-" + std::to_string(count++));
        std::filesystem::create_directories(folder / "run");
        std::filesystem::create_directories(folder / "state");
        std::filesystem::permissions(folder / "run", std::filesystem::perms::owner_all);
    }
    ~PrivatePulseServer()
    {
        stop();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    PrivatePulseServer(const PrivatePulseServer&) = delete;
    PrivatePulseServer& operator=(const PrivatePulseServer&) = delete;

    /// The value of PULSE_SERVER that reaches it.
    std::string address() const { return "unix:" + (folder / "native").string(); }
    /// The server's messages, for a failure report.
    std::string logFile() const { return (folder / "pulseaudio.log").string(); }

    /// Starts the server (again, after stop) and waits, for up to a minute on a loaded
    /// machine, until a client sees its sink.
    bool start()
    {
        stop();
        const std::string socket = (folder / "native").string();
        std::filesystem::remove(socket);
        // The sink first: once the socket takes clients, the server has its sink.
        server = spawn({"pulseaudio", "-n", "--daemonize=no", "--use-pid-file=no", "--exit-idle-time=-1",
                        "--log-target=stderr", "-L", "module-null-sink", "-L",
                        "module-native-protocol-unix socket=" + socket + " auth-anonymous=1"});
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (server > 0 && std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (::waitpid(server, &status, WNOHANG) == server) {
                server = -1;
                break;
            }
            if (answersClients()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        stop();
        return false;
    }

    /// Ends the server as a user ending it would (SIGTERM), and kills it when it does not
    /// end within twenty seconds.
    void stop()
    {
        if (server <= 0) return;
        endChildProcess(server);
        server = -1;
    }

    /// Whether PulseAudio is installed.
    static bool isAvailable() { return std::system("command -v pulseaudio >/dev/null") == 0; }

private:
    std::filesystem::path folder;
    pid_t server = -1;

    /// Whether the server's socket takes a connection. (RtAudio is no judge: it keeps the
    /// devices it last saw on PulseAudio for the whole process, server or no server.)
    bool answersClients() const
    {
        const std::string socketPath = (folder / "native").string();
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (socketPath.size() >= sizeof(address.sun_path)) return false;
        std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
        const int client = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (client < 0) return false;
        const bool connected = ::connect(client, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
        ::close(client);
        return connected;
    }

    /// Runs the server with its runtime and state files in the folder (never the user's
    /// own), its output going to the log.
    pid_t spawn(const std::vector<std::string>& arguments) const
    {
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        std::vector<std::string> variables = {"PULSE_RUNTIME_PATH=" + (folder / "run").string(),
                                              "PULSE_STATE_PATH=" + (folder / "state").string()};
        for (char** variable = environ; *variable; ++variable) {
            const std::string entry = *variable;
            if (entry.rfind("PULSE_RUNTIME_PATH=", 0) != 0 && entry.rfind("PULSE_STATE_PATH=", 0) != 0)
                variables.push_back(entry);
        }
        std::vector<char*> envp;
        for (std::string& variable : variables)
            envp.push_back(variable.data());
        envp.push_back(nullptr);
        const std::string log = logFile();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        pid_t pid = -1;
        const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        return failed ? -1 : pid;
    }
};

/// Starts a PrivatePulseServer in a test body; a failure to start fails the test with the
/// server's own messages.
#define HQ_START_PRIVATE_PULSE_SERVER(server)                                                                          \
    do {                                                                                                               \
        if (!(server).start()) {                                                                                       \
            std::ifstream serverLog((server).logFile());                                                               \
            FAIL() << "pulseaudio did not start:\n" << serverLog.rdbuf();                                              \
        }                                                                                                              \
    } while (false)
