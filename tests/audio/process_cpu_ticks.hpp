#pragma once

#include <cstdio>
#include <cstring>

/// The CPU time the whole process has used so far, in clock ticks (utime + stime of
/// /proc/self/stat); -1 when it cannot be read.
inline long processCpuTicks()
{
    FILE* stat = std::fopen("/proc/self/stat", "r");
    if (!stat) return -1;
    char text[1024] = {};
    const size_t length = std::fread(text, 1, sizeof(text) - 1, stat);
    std::fclose(stat);
    text[length] = '\0';
    // The command name in parentheses may hold spaces: the fields are counted after it.
    const char* field = std::strrchr(text, ')');
    if (!field) return -1;
    unsigned long user = 0, system = 0;
    // Fields 3 to 13 come first (state, ppid, ..., cmajflt), then utime and stime.
    if (std::sscanf(field + 2, "%*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %lu %lu", &user, &system) != 2)
        return -1;
    return static_cast<long>(user + system);
}
