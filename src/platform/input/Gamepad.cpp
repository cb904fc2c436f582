/*
 * Looks up a button by its exact, case-sensitive name in a fixed table, and turns a stick's tilt
 * into a turning rate. Neither function keeps anything between calls.
 */
#include "platform/input/Gamepad.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace engine {

std::optional<PadButton> padButtonNamed(std::string_view name) {
    constexpr std::array<std::pair<std::string_view, PadButton>, 10> kNames{{
        {"a", PadButton::A},
        {"b", PadButton::B},
        {"start", PadButton::Start},
        {"leftshoulder", PadButton::LeftShoulder},
        {"rightshoulder", PadButton::RightShoulder},
        {"leftstick", PadButton::LeftStick},
        {"dpup", PadButton::DpadUp},
        {"dpdown", PadButton::DpadDown},
        {"dpleft", PadButton::DpadLeft},
        {"dpright", PadButton::DpadRight},
    }};
    for (const auto& [known, button] : kNames)
        if (known == name) return button;
    return std::nullopt;
}

glm::vec2 StickCurve::lookRate(const glm::vec2& tilt) {
    const float length = glm::length(tilt);
    // The negated test also catches a NaN length, and it keeps a zero length away from the
    // division below.
    if (!(length > kDeadZone)) return glm::vec2(0.0f);
    // A diagonal reads past 1 on square-gated sticks; it turns no faster than straight.
    const float beyond = (std::min(length, 1.0f) - kDeadZone) / (1.0f - kDeadZone);
    // A tilt of (0.575, 0) gives beyond = 0.5, squared 0.25, so 375 counts per second along x.
    return tilt / length * std::pow(beyond, kExponent) * kCountsPerSecond;
}

}  // namespace engine
