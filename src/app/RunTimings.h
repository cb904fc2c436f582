#pragma once

#include <chrono>
#include <optional>
#include <ostream>

#include "platform/core/Service.h"

namespace engine {
class Engine;
}

// Notes when the first frame that played a scene ended and when a level first showed its result screen,
// and reports the played span between them (--timings) in game seconds, wall time and times real time.
// Each moment is taken where the next frame starts; `LoadTimings` tells when the first frame came.
class RunTimings : public engine::Service {
public:
    explicit RunTimings(engine::Engine& engine) : engine_(engine) {}

    void frameStarted() override;
    // Lines of "timing: ..." for what was reached.
    void report(std::ostream& out) const;

private:
    struct Moment {
        std::chrono::steady_clock::time_point wall;
        double gameSeconds;
    };
    Moment now() const;

    engine::Engine& engine_;
    bool ranFrame_ = false;
    std::optional<Moment> firstFrame_;
    std::optional<Moment> result_;
};
