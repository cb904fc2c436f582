#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The easing curves by the names scenes use: "linear", then "easeIn", "easeOut"
// or "easeInOut" followed by the family ("easeOutBack").
enum class Ease : std::uint8_t {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce
};

// Maps a share of a tween's time to a share of its way. Every curve starts at 0
// and ends at 1; back and elastic pass beyond both on the way. An out curve is
// its in curve turned end for end, an in-out curve runs the in curve to the
// middle and the out curve after it.
class Easing {
public:
    // Time outside 0..1 is held at the nearer end.
    static float apply(Ease ease, float t);
    static std::optional<Ease> named(std::string_view name);
    // For refusals: how a valid name is made.
    static std::string namesList();
};

}  // namespace engine
