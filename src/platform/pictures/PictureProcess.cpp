/*
 * Runs the SVG drawer as a child whose three standard streams are files in memory. The constructor
 * fills the input file and spawns the program; `done` polls without waiting, and `finish` waits up
 * to a time limit, then turns the exit status into output or an error message. pid_ is above 0
 * while there is a child to ask about, and ended_ tells that `done` has already collected it. A
 * failure to start is kept as text and reported by `finish`, so the constructor does not throw for
 * it.
 */
#include "platform/pictures/PictureProcess.h"

#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

extern char** environ;

namespace engine {

namespace {

// The message in `finish` spells this limit out as 20 s, so change both together.
constexpr auto kTimeLimit = std::chrono::seconds(20);

// The child's standard streams are memory files, not pipes: nothing blocks on a full
// pipe, and several children run while the game reads none of them.
int memoryFile(const char* name) { return memfd_create(name, MFD_CLOEXEC); }

bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // write may take only part of the bytes or be interrupted by a signal, so the loop goes on
        // from what was accepted.
        const ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        done += static_cast<std::size_t>(wrote);
    }
    // The child's descriptor shares this file offset. Without the rewind it would start reading at
    // the end and see an empty document.
    return lseek(fd, 0, SEEK_SET) == 0;
}

// Read in one piece of the file's own size, so a large picture is never copied on the way.
std::vector<std::uint8_t> readAll(int fd) {
    // The child's writing moved the shared offset, so the size is found by seeking to the end, and
    // reading starts again from 0. An empty file gives an empty vector.
    const off_t size = lseek(fd, 0, SEEK_END);
    if (size <= 0 || lseek(fd, 0, SEEK_SET) != 0) return {};
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = read(fd, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
    return bytes;
}

std::string firstLine(const std::vector<std::uint8_t>& bytes) {
    const std::string text(bytes.begin(), bytes.end());
    const std::string line = text.substr(0, text.find('\n'));
    return line.empty() ? "the picture drawer failed without a word" : line;
}

void closeFd(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

}  // namespace

std::string PictureProcess::drawer() {
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return (error ? std::filesystem::path("sniper_picture") : exe.parent_path() / "sniper_picture").string();
}

PictureProcess::PictureProcess(const std::vector<std::string>& arguments, const std::string& input) {
    const int in = memoryFile("picture-in");
    output_ = memoryFile("picture-out");
    error_ = memoryFile("picture-error");
    if (in < 0 || output_ < 0 || error_ < 0 || !writeAll(in, input)) {
        // errno is turned into text before close can change it. The two member descriptors are
        // left for the destructor.
        startFailure_ = std::string("cannot start the picture drawer: ") + std::strerror(errno);
        if (in >= 0) close(in);
        return;
    }
    const std::string program = drawer();
    // argv only borrows the characters of `program` and `arguments`, which both live until
    // posix_spawn has returned. The list must end with a null pointer.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The memory files close on exec, but the copies dup2 makes do not, so the child keeps just
    // its three standard streams.
    posix_spawn_file_actions_adddup2(&actions, in, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output_, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, error_, STDERR_FILENO);
    const int failed = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(in);
    // posix_spawn returns its error number instead of setting errno, and pid_ cannot be relied on
    // after a failure, so it is put back to -1.
    if (failed) {
        pid_ = -1;
        startFailure_ = "cannot start the picture drawer " + program + ": " + std::strerror(failed);
    }
}

PictureProcess::~PictureProcess() {
    // A child that was already collected must not be signalled, as its number may by then belong
    // to another process. Waiting after the kill leaves no zombie behind.
    if (pid_ > 0 && !ended_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    closeFd(output_);
    closeFd(error_);
}

bool PictureProcess::done() {
    if (pid_ <= 0 || ended_) return true;
    pid_t reaped = 0;
    do reaped = waitpid(pid_, &status_, WNOHANG);
    while (reaped < 0 && errno == EINTR);
    // A child lost to the game cannot be waited for either; `finish` says so at once.
    if (reaped < 0) return true;
    // waitpid gives 0 while the child still runs, so ended_ turns true only when the child has
    // been collected.
    ended_ = reaped == pid_;
    return ended_;
}

PictureProcess::Result PictureProcess::finish() {
    if (pid_ <= 0)
        return {
            false, {}, startFailure_.empty() ? "the picture drawer was already waited for" : startFailure_};
    // The limit counts from this call, not from the start of the child. waitpid has no timeout of
    // its own, hence the loop of short sleeps.
    const auto deadline = std::chrono::steady_clock::now() + kTimeLimit;
    while (!ended_) {
        const pid_t done = waitpid(pid_, &status_, WNOHANG);
        if (done == pid_) break;
        if (done < 0 && errno != EINTR)
            return {false, {}, std::string("lost the picture drawer: ") + std::strerror(errno)};
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
            return {false, {}, "the picture drawer took more than 20 s"};
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    const int status = status_;
    // From here a second `finish` reports that the drawer was already waited for, and the
    // destructor has nothing to kill.
    pid_ = -1;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {true, readAll(output_), {}};
    // 127 is the status a spawned child ends with when the program itself could not be executed.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127)
        return {false, {}, "the picture drawer " + drawer() + " cannot be run"};
    if (WIFSIGNALED(status))
        return {false, {}, std::string("the picture drawer died of ") + strsignal(WTERMSIG(status))};
    return {false, {}, firstLine(readAll(error_))};
}

}  // namespace engine
