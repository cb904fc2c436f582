#include "platform/core/DebugLog.h"

#include <iostream>

namespace engine {

namespace {
constexpr std::size_t kKeptLines = 10000;
}

void DebugLog::write(const std::string& line) {
    if (echo_) std::cerr << line << '\n';
    // A long session must not grow without bound; tests read recent lines.
    if (lines_.size() >= kKeptLines) lines_.erase(lines_.begin(), lines_.begin() + kKeptLines / 2);
    lines_.push_back(line);
}

bool DebugLog::contains(const std::string& fragment) const {
    for (const std::string& line : lines_)
        if (line.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace engine
