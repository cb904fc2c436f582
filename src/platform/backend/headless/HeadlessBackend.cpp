/*
 * Steps the engine repeatedly, checking for a quit request and the time limit before each step.
 */
#include "platform/backend/headless/HeadlessBackend.h"

#include "platform/core/Engine.h"

namespace engine {

void HeadlessBackend::run(std::optional<double> quitAfter) {
    while (!engine_.quitRequested()) {
        // The 1e-9 slack keeps clock rounding from adding a frame.
        if (quitAfter && engine_.time().unscaledTime() >= *quitAfter - 1e-9) break;
        engine_.step(kFrameSeconds);
    }
}

}  // namespace engine
