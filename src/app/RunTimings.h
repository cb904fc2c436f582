#pragma once

#include <chrono>
#include <optional>
#include <ostream>

#include "platform/core/Service.h"

namespace engine {
class Engine;
}

// Notes when the first frame that played a scene ended and when a level first showed its result screen,
// and reports both (--timings): the start of the program to that first frame, and the played span in game
// seconds, wall time and times real time. Each moment is taken where the next frame starts.
class RunTimings : public engine::Service {
public:
    explicit RunTimings(engine::Engine& engine) : engine_(engine) {}

    void frameStarted() override;
    // Lines of "timings: ..." for what was reached.
    void report(std::ostream& out) const;

private:
    struct Moment {
        std::chrono::steady_clock::time_point wall;
        std::chrono::system_clock::time_point unix;
        double gameSeconds;
    };
    Moment now() const;

    engine::Engine& engine_;
    bool ranFrame_ = false;
    std::optional<Moment> firstFrame_;
    std::optional<Moment> result_;
};
