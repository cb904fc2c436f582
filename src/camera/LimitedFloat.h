#pragma once

#include <cmath>
#include <limits>
#include <type_traits>

#include "platform/core/Fields.h"

// A number that stays inside its own minimum and maximum: every write of `Current` is clamped, and adding or
// subtracting gives a new clamped copy, leaving the operand as it was. The stored fields are read unclamped
// from a scene, so a start value outside the range holds until its first write.
template <class T>
class Limited {
    static_assert(std::is_same_v<T, float> || std::is_same_v<T, int>);

public:
    T min = std::numeric_limits<T>::lowest();
    T max = std::numeric_limits<T>::max();
    T current = T{};

    Limited() = default;
    explicit Limited(T start) : current(start) {}
    Limited(T start, T low, T high) : min(low), max(high), current(start) {}

    T Min() const { return min; }
    T Max() const { return max; }
    T Current() const { return current; }

    // A minimum above the maximum raises the maximum with it, so the range never inverts.
    void setMin(T value) {
        if (isNaN(value)) return;
        min = value;
        if (max < min) max = min;
    }
    void setMax(T value) {
        if (isNaN(value)) return;
        max = value < min ? min : value;
    }
    void setCurrent(T value) { setWide(value); }

    friend Limited operator+(const Limited& left, T change) {
        Limited sum(left);
        sum.setWide(Wide(left.current) + change);
        return sum;
    }
    friend Limited operator-(const Limited& left, T change) {
        Limited difference(left);
        difference.setWide(Wide(left.current) - change);
        return difference;
    }

    void reflect(engine::FieldVisitor& v) {
        engine::field(v, "min", min);
        engine::field(v, "max", max);
        engine::field(v, "current", current);
    }

private:
    // Integer sums are taken wider, so one past the type's range clamps rather than wraps.
    using Wide = std::conditional_t<std::is_integral_v<T>, long long, T>;

    void setWide(Wide value) {
        if (isNaN(value)) return;
        current = value < min ? min : (value > max ? max : static_cast<T>(value));
    }

    static bool isNaN(Wide value) {
        if constexpr (std::is_floating_point_v<Wide>)
            return std::isnan(value);
        else
            return false;
    }
};

using LimitedFloat = Limited<float>;
using LimitedInt = Limited<int>;
