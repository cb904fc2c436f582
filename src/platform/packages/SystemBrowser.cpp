#include "platform/packages/SystemBrowser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <vector>

extern char** environ;

namespace engine {

namespace {

// Openers are not waited for when started; each new open reaps those that have ended since.
std::vector<pid_t>& openers() {
    static std::vector<pid_t> running;
    return running;
}

void reapEnded() {
    auto& running = openers();
    running.erase(std::remove_if(running.begin(), running.end(),
                                 [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; }),
                  running.end());
}

}  // namespace

bool SystemBrowser::open(const std::string& url) {
    reapEnded();
    std::string program = "xdg-open";
    std::string address = url;
    std::vector<char*> argv{program.data(), address.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
    openers().push_back(child);
    return true;
}

}  // namespace engine
