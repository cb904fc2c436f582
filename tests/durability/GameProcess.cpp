/*
 * Starts a program with its output sent to a log, then polls until it ends, sending SIGKILL at the
 * requested moment or at the time limit. The outcome keeps apart a failed start, a normal exit, a
 * kill and a timeout.
 */
#include "GameProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Our own environment minus anything that would preload or steer the shim in a child that did not ask.
std::vector<std::string> childEnvironment(const std::vector<std::string>& extra) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        if (text.starts_with("LD_PRELOAD=") || text.starts_with("KILLSHIM_")) continue;
        environment.push_back(text);
    }
    // Added after the filter, so a request can still name the shim itself.
    environment.insert(environment.end(), extra.begin(), extra.end());
    return environment;
}

// The pointers lead into the strings' own storage, so the strings must stay alive and unchanged
// until the spawn. posix_spawn finds the end of each list by the closing null.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> raw;
    for (std::string& text : strings) raw.push_back(text.data());
    raw.push_back(nullptr);
    return raw;
}

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

GameProcess::Outcome GameProcess::run(const Request& request) {
    std::vector<std::string> argv = request.argv;
    std::vector<std::string> environment = childEnvironment(request.environment);
    std::vector<char*> rawArgv = pointers(argv);
    std::vector<char*> rawEnvironment = pointers(environment);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, request.log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // File actions run in the order they were added, so standard error copies descriptor 1 after
    // it points to the log. The other way round it would go to our own output.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, rawArgv[0], &actions, nullptr, rawArgv.data(), rawEnvironment.data());
    posix_spawn_file_actions_destroy(&actions);
    Outcome outcome;
    if (spawned != 0) return outcome;
    outcome.started = true;

    int status = 0;
    bool killSent = false;
    // Unreaped, the child stays a zombie, so a late kill can never reach a recycled process id.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        const double elapsed = secondsSince(start);
        // Tested before the time limit, so when both are due it counts as the requested kill.
        // killSent then keeps timedOut from being set while the child is ending.
        if (!killSent && request.killAfterSeconds && elapsed >= *request.killAfterSeconds) {
            kill(pid, SIGKILL);
            killSent = true;
        } else if (!killSent && elapsed >= request.timeoutSeconds) {
            kill(pid, SIGKILL);
            killSent = true;
            outcome.timedOut = true;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    outcome.seconds = secondsSince(start);
    // A child ended by another signal, such as a crash, is neither killed nor given an exit code:
    // exitCode stays -1, so exitedCleanly() is false.
    if (WIFSIGNALED(status)) outcome.killed = WTERMSIG(status) == SIGKILL && !outcome.timedOut;
    if (WIFEXITED(status)) outcome.exitCode = WEXITSTATUS(status);
    return outcome;
}
