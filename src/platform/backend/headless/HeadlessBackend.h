#pragma once

#include <optional>

namespace engine {

class Engine;

// Runs the frame loop with no window and no sound device, at a fixed frame
// time and as fast as the machine allows.
class HeadlessBackend {
public:
    static constexpr float kFrameSeconds = 1.0f / 60.0f;

    explicit HeadlessBackend(Engine& engine) : engine_(engine) {}
    // Until the game quits or, when given, this many seconds of the unscaled clock have passed.
    void run(std::optional<double> quitAfter);

private:
    Engine& engine_;
};

}  // namespace engine
