#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace testsupport {

// A virtual display of the test's own, made current for this process while it
// lives. Tests that need the keyboard focus or the pointer use one, so the
// windows of tests running beside them cannot take either away.
class PrivateDisplay {
public:
    PrivateDisplay() {
        int fds[2];
        if (pipe(fds) != 0) return;
        const std::string fd = std::to_string(fds[1]);
        std::vector<std::string> words{"Xvfb", "-displayfd",  fd,          "-screen",
                                       "0",    "1280x720x24", "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        if (posix_spawnp(&pid_, "Xvfb", nullptr, nullptr, argv.data(), environ) != 0) pid_ = 0;
        close(fds[1]);
        std::string number;
        char c = 0;
        while (pid_ && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (number.empty()) return;
        const char* kept = std::getenv("DISPLAY");
        if (kept) previous_ = kept;
        name_ = ":" + number;
        setenv("DISPLAY", name_.c_str(), 1);
    }
    ~PrivateDisplay() {
        if (previous_)
            setenv("DISPLAY", previous_->c_str(), 1);
        else if (!name_.empty())
            unsetenv("DISPLAY");
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    // False when Xvfb could not be started.
    bool ready() const { return !name_.empty(); }

private:
    pid_t pid_ = 0;
    std::string name_;
    std::optional<std::string> previous_;
};

}  // namespace testsupport
