#pragma once

// Side-by-side runs of a benchmark against another build of it: the other program is
// run in turn with this one, round after round on the same CPU (a child keeps the
// CPU affinity it was started with), and the figures it prints are read back.

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace bench_side_by_side
{
/// Runs the program with the arguments (no shell) and gives what it printed on standard
/// output; empty when it could not be started or failed.
inline std::string runProgram(const std::string& program, const std::vector<std::string>& arguments)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    std::string output;
    if (spawned == 0) {
        char chunk[4096];
        for (ssize_t got; (got = read(pipeEnds[0], chunk, sizeof chunk)) > 0;)
            output.append(chunk, static_cast<std::size_t>(got));
    }
    close(pipeEnds[0]);
    if (spawned != 0) return {};
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? output : std::string();
}

/// The number that follows `marker` (or, with `before`, the last number ahead of it) on
/// the first line of the output that holds both `name` and `marker`; -1 when none does.
inline double figureOnLine(const std::string& output, const std::string& name, const std::string& marker, bool before)
{
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t at = line.find(marker);
        if (at == std::string::npos || line.find(name) == std::string::npos) continue;
        if (!before) return std::strtod(line.c_str() + at + marker.size(), nullptr);
        std::size_t start = line.find_last_not_of(' ', at == 0 ? 0 : at - 1);
        if (start == std::string::npos) return -1;
        const std::size_t end = start + 1;
        while (start > 0 && line[start - 1] != ' ')
            --start;
        return std::strtod(line.substr(start, end - start).c_str(), nullptr);
    }
    return -1;
}
}  // namespace bench_side_by_side
