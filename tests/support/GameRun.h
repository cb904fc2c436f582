/*
 * Starts the game as a child process, collects what it prints through a pipe until the output ends
 * or time runs out, then reaps it and reports how it ended. A second helper picks the loaded
 * scenes out of that text, so a test can follow a run without access to its engine.
 */
#pragma once

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <string>
#include <vector>

namespace testsupport {

// An exit code of -1 means the run gave no code of its own: the pipe or spawn failed, the time ran
// out, or a signal ended it.
struct GameRun {
    int exitCode;
    std::string output;
};

// Runs the game binary with an argument vector (no shell); stdout and stderr together. A run still going
// after `limit` is killed and reported with exit code -1, so a hang fails the test instead of stalling it.
inline GameRun runGame(const std::vector<std::string>& args,
                       std::chrono::seconds limit = std::chrono::seconds(120)) {
    std::vector<std::string> argv{SNIPER_GAME_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> raw;
    // These pointers refer into the strings of argv, so they are taken only once it is complete;
    // growing it later could move the strings. posix_spawn needs the closing null.
    for (std::string& arg : argv) raw.push_back(arg.data());
    raw.push_back(nullptr);

    int fds[2];
    if (pipe(fds) != 0) return {-1, "pipe failed"};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, raw[0], &actions, nullptr, raw.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its own write end, or read() would never report the end of the output
    // after the child exits.
    close(fds[1]);
    std::string output;
    std::array<char, 4096> buffer{};
    const auto deadline = std::chrono::steady_clock::now() + limit;
    bool killed = false;
    while (spawned == 0) {
        // The time left is worked out afresh on each pass, so a child that keeps printing cannot
        // stretch the limit: 119.5 s into a 120 s run, poll waits at most 500 ms.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd readable{fds[0], POLLIN, 0};
        if (left.count() <= 0 || poll(&readable, 1, static_cast<int>(left.count())) == 0) {
            kill(pid, SIGKILL);
            killed = true;
            break;
        }
        const ssize_t n = read(fds[0], buffer.data(), buffer.size());
        if (n <= 0) break;
        output.append(buffer.data(), n);
    }
    close(fds[0]);
    if (spawned != 0) return {-1, "spawn failed"};
    int status = 0;
    // Reached only when the spawn succeeded, so pid is valid; a killed child is reaped here too.
    waitpid(pid, &status, 0);
    if (killed)
        return {-1, output + "\n[still running after " + std::to_string(limit.count()) + " s: killed]"};
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

// The scenes a run's output says it loaded, in order.
inline std::vector<std::string> scenesLoaded(const std::string& output) {
    std::vector<std::string> scenes;
    const std::string mark = "Loading scene ";
    for (std::size_t at = output.find(mark); at != std::string::npos; at = output.find(mark, at + 1)) {
        const std::size_t from = at + mark.size();
        // For "Loading scene a.json\n" the name starts at 14 and the newline is at 20, giving 6
        // characters. Without a newline the length is huge and substr stops at the end of the
        // text.
        scenes.push_back(output.substr(from, output.find('\n', from) - from));
    }
    return scenes;
}

}  // namespace testsupport
