#pragma once

#include <unistd.h>

#include <chrono>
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
    if (std::sscanf(field + 2, "%*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %lu %lu", &user, &system) != 2) return -1;
    return static_cast<long>(user + system);
}

/// What the process used while a wait ran: CPU clock ticks, the seconds it took, and the
/// share of one core (1.0 is a whole core busy).
struct CpuUse
{
    long ticks = -1;
    double seconds = 0.0;
    double coreShare = 0.0;
};

template <class Wait>
CpuUse cpuUseDuring(const Wait& wait)
{
    CpuUse use;
    const long before = processCpuTicks();
    const auto started = std::chrono::steady_clock::now();
    wait();
    use.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const long after = processCpuTicks();
    if (before < 0 || after < 0) return use;
    use.ticks = after - before;
    use.coreShare = static_cast<double>(use.ticks) / static_cast<double>(sysconf(_SC_CLK_TCK)) / use.seconds;
    return use;
}
