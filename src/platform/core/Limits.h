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

}  // namespace engine
