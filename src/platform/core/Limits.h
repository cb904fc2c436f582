#pragma once

#include <limits>
#include <string>

namespace engine {

// The values a scene may give a number field, or how many items an array field may hold.
// Declared with the field, so the scene loader and the asset check refuse the same values.
class Limits {
public:
    static constexpr double kNone = std::numeric_limits<double>::infinity();

    constexpr Limits() = default;
    constexpr Limits(double low, double high, bool lowOpen) : low_(low), high_(high), lowOpen_(lowOpen) {}

    // The same lower bound, capped.
    constexpr Limits atMost(double high) const { return {low_, high, lowOpen_}; }
    bool admits(double value) const;
    // "must be at least 0", "must be greater than 0 and at most 100", "must lie between 1 and 5".
    std::string describe() const;

private:
    double low_ = -kNone;
    double high_ = kNone;
    bool lowOpen_ = false;
};

constexpr Limits atLeast(double low) { return {low, Limits::kNone, false}; }
constexpr Limits above(double low) { return {low, Limits::kNone, true}; }
constexpr Limits within(double low, double high) { return {low, high, false}; }

// Seconds: timers turn them into clock slots, so they stop at a day.
inline constexpr Limits kSeconds = within(0.0, 86400.0);
// A colour channel, an alpha, a volume or any other share of a whole.
inline constexpr Limits kUnit = within(0.0, 1.0);
// Degrees of a camera's view.
inline constexpr Limits kFieldOfView = above(0.0).atMost(179.0);
// Metres of a shape, a position or a reach; the physics and navigation worlds stay finite within it.
inline constexpr Limits kMetres = within(-1.0e5, 1.0e5);
inline constexpr Limits kExtent = above(0.0).atMost(1.0e5);
inline constexpr Limits kReach = within(0.0, 1.0e5);

}  // namespace engine
