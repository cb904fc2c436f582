#pragma once

#include <string>
#include <vector>

namespace engine {

// Diagnostic lines of the game; kept for tests to read and echoed to standard error when asked.
class DebugLog {
public:
    void write(const std::string& line);
    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(const std::string& fragment) const;
    void setEcho(bool on) { echo_ = on; }
    void clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
    bool echo_ = false;
};

}  // namespace engine
