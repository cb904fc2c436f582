#pragma once

#include <string>

namespace engine {

// Opens an address in the desktop's browser through xdg-open, started with an argument vector (never a
// shell) and not waited for. The caller checks the address first (DeviceServices::urlProblem).
class SystemBrowser {
public:
    static bool open(const std::string& url);
};

}  // namespace engine
