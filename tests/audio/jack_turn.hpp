#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <string>

/// A test's turn on JACK, across test programs too: libjack deadlocks now and then when a
/// client closes while the server is busy notifying it of other programs' clients coming and
/// going, which is what every test program on one server at once amounts to. One at a time,
/// that does not happen. The turn is the machine's, not one server's: libjack names a
/// client's socket after the client alone, so two clients of one name (RtAudio gives all its
/// probes the same) opened at once on two servers, as two test runs on one machine (or the
/// test command's two servers) do, take each other's socket and fail. The turn is taken
/// (waiting for it) on construction and given back on destruction.
class JackTurn
{
public:
    JackTurn() : file((std::filesystem::temp_directory_path() / "halvorquintet-jack.lock").string())
    {
        descriptor = open(file.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0666);
        if (descriptor >= 0 && flock(descriptor, LOCK_EX) != 0) {
            close(descriptor);
            descriptor = -1;
        }
    }
    ~JackTurn()
    {
        if (descriptor >= 0) close(descriptor);
    }

    JackTurn(const JackTurn&) = delete;
    JackTurn& operator=(const JackTurn&) = delete;

    bool isTaken() const { return descriptor >= 0; }
    const std::string& lockFile() const { return file; }

private:
    std::string file;
    int descriptor = -1;
};
