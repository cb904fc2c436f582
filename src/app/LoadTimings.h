#pragma once

#include <chrono>
#include <optional>
#include <ostream>

#include "platform/core/Service.h"

namespace engine {
class Engine;
}

// Says how each scene load went (--timings), as lines "timing: <what> <seconds> s" on the stream given:
// from the start of the program to the end of its first played frame (and that moment's unix time, for
// scripts that time the process from its launch), and for each load from the start
// of its first frame to the end of the first frame that played the scene, and the longest frame on the
// way. A frame ends where the next one starts, so a window's drawing is counted in it.
class LoadTimings : public engine::Service {
public:
    LoadTimings(engine::Engine& engine, std::ostream& out) : engine_(engine), out_(out) {}

    void frameStarted() override;

private:
    using Clock = std::chrono::steady_clock;

    void report(Clock::time_point now);

    engine::Engine& engine_;
    std::ostream& out_;
    std::optional<Clock::time_point> lastFrame_;
    std::optional<Clock::time_point> loadStarted_;
    double longest_ = 0.0;
    bool played_ = false;
};
