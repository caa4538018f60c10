#pragma once

#include <cstdlib>
#include <optional>
#include <string>

/// Sets an environment variable for the life of the object, then puts back what was there.
/// libjack and libpulse read their server names when a client connects, so a test can
/// point the next connection somewhere else.
class ScopedEnvironment
{
public:
    ScopedEnvironment(const char* newName, const std::string& value) : name(newName)
    {
        if (const char* old = std::getenv(newName)) previous = old;
        setenv(newName, value.c_str(), 1);
    }
    ~ScopedEnvironment()
    {
        if (previous)
            setenv(name.c_str(), previous->c_str(), 1);
        else
            unsetenv(name.c_str());
    }

    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string name;
    std::optional<std::string> previous;
};
