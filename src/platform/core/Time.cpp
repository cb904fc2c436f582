/*
 * Advances both clocks by one frame; only the scaled one is capped and multiplied.
 */
#include "platform/core/Time.h"

#include <algorithm>

namespace engine {

void Time::advance(float seconds) {
    unscaledDeltaTime_ = std::max(0.0f, seconds);
    unscaledTime_ += unscaledDeltaTime_;
    // At scale 0.5, a 2 s stall adds 1/6 s here.
    deltaTime_ = std::min(unscaledDeltaTime_, kMaximumDeltaTime) * timeScale_;
    time_ += deltaTime_;
    ++frameCount_;
}

}  // namespace engine
