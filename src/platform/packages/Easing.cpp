/*
 * Builds the easing curves from one table of in curves, deriving the out and in-out forms by
 * mirroring. The numeric order of the Ease values ties everything together: after Linear come
 * three sides for each family, so division and remainder pick a curve, and name lookup runs the
 * same sum backwards. Adding a family means extending the enum and the table in the same order.
 */
#include "platform/packages/Easing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;  // the overshoot of about 10 % every back curve is known by

// Four parabolas of equal steepness, each meeting the next at height 1. As 7.5625 is 2.75 squared,
// the first reaches 1 at t = 1 / 2.75; the second, half a unit either side of its middle, gives
// 0.25 + 0.75 = 1 at its edges.
float bounceOut(float t) {
    constexpr float kSpring = 7.5625f;
    constexpr float kSpan = 2.75f;
    if (t < 1.0f / kSpan) return kSpring * t * t;
    if (t < 2.0f / kSpan) {
        t -= 1.5f / kSpan;
        return kSpring * t * t + 0.75f;
    }
    if (t < 2.5f / kSpan) {
        t -= 2.25f / kSpan;
        return kSpring * t * t + 0.9375f;
    }
    t -= 2.625f / kSpan;
    return kSpring * t * t + 0.984375f;
}

struct Family {
    const char* name;
    float (*in)(float);
};

// Each family by its in curve; the order is the order of the Ease values.
constexpr std::array<Family, 10> kFamilies{{
    {"Quad", [](float t) { return t * t; }},
    {"Cubic", [](float t) { return t * t * t; }},
    {"Quart", [](float t) { return t * t * t * t; }},
    {"Quint", [](float t) { return t * t * t * t * t; }},
    {"Sine", [](float t) { return 1.0f - std::cos(t * kPi * 0.5f); }},
    {"Expo", [](float t) { return t <= 0.0f ? 0.0f : std::exp2(10.0f * t - 10.0f); }},
    {"Circ", [](float t) { return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t)); }},
    {"Back", [](float t) { return t * t * ((kBack + 1.0f) * t - kBack); }},
    {"Elastic",
     [](float t) {
         // The ends are returned exactly; the formula alone would give about -0.0005 at t = 0.
         if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
         return -std::exp2(10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * (2.0f * kPi / 3.0f));
     }},
    {"Bounce", [](float t) { return 1.0f - bounceOut(1.0f - t); }},
}};

constexpr std::array<const char*, 3> kSides{"easeIn", "easeOut", "easeInOut"};

// Linear is 0, so the last value must be 10 * 3 = 30; a family added to only one of the two lists
// stops the build.
static_assert(static_cast<int>(Ease::InOutBounce) == static_cast<int>(kFamilies.size() * kSides.size()));

}  // namespace

float Easing::apply(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    if (ease == Ease::Linear) return t;
    // OutCubic is 5, so the index is 4: 4 / 3 = 1 picks Cubic and 4 % 3 = 1 picks the out side.
    const int index = static_cast<int>(ease) - 1;
    const auto in = kFamilies[static_cast<std::size_t>(index / 3)].in;
    switch (index % 3) {
        case 0:
            return in(t);
        case 1:
            return 1.0f - in(1.0f - t);
        default:
            // Each half runs the in curve at double speed and half height: Quad gives 0.125 at t =
            // 0.25 and 0.875 at t = 0.75.
            return t < 0.5f ? in(2.0f * t) * 0.5f : 1.0f - in(2.0f - 2.0f * t) * 0.5f;
    }
}

// Matching is exact, including case. "easeOutBack" is family 7, side 1, giving 1 + 7 * 3 + 1 = 23,
// the value of OutBack.
std::optional<Ease> Easing::named(std::string_view name) {
    if (name == "linear") return Ease::Linear;
    for (std::size_t family = 0; family < kFamilies.size(); ++family)
        for (std::size_t side = 0; side < kSides.size(); ++side)
            if (name == std::string(kSides[side]) + kFamilies[family].name)
                return static_cast<Ease>(1 + family * kSides.size() + side);
    return std::nullopt;
}

std::string Easing::namesList() {
    std::string families;
    for (std::size_t i = 0; i < kFamilies.size(); ++i)
        families += (i == 0                      ? ""
                     : i + 1 == kFamilies.size() ? " or "
                                                 : ", ") +
                    std::string(kFamilies[i].name);
    return "linear, or easeIn, easeOut or easeInOut followed by " + families;
}

}  // namespace engine
