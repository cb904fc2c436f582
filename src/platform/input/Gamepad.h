#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <string_view>

namespace engine {

// The gamepad buttons the game maps; a pad's other buttons do nothing.
enum class PadButton {
    A,
    B,
    Start,
    LeftShoulder,
    RightShoulder,
    LeftStick,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight
};
enum class PadSide { Left, Right };

// The button of a script's or a mapping's name: "a", "b", "start", "leftshoulder",
// "rightshoulder", "leftstick" (the stick pressed in), "dpup", "dpdown", "dpleft", "dpright".
std::optional<PadButton> padButtonNamed(std::string_view name);

// How a stick's tilt turns the view. Inside the dead zone a worn stick's rest
// drift does nothing; beyond it the tilt is stretched back to 0..1 and raised to
// a power, so small tilts aim finely and a full tilt turns fast.
struct StickCurve {
    static constexpr float kDeadZone = 0.15f;
    static constexpr float kExponent = 2.0f;
    // Look counts (as mouse counts, so the player's sensitivity applies) a full
    // tilt gives each second.
    static constexpr float kCountsPerSecond = 1500.0f;

    // Counts per second for a tilt of -1..1 on each axis (y down); the direction is kept.
    static glm::vec2 lookRate(const glm::vec2& tilt);
};

// A trigger pulled past kPress is down until it falls under kRelease, so a
// finger resting near the middle does not chatter.
struct TriggerThreshold {
    static constexpr float kPress = 0.5f;
    static constexpr float kRelease = 0.3f;

    static bool held(float pull, bool wasHeld) { return wasHeld ? pull > kRelease : pull >= kPress; }
};

}  // namespace engine
