/*
 * Tests a number against a lower and an upper bound and words those bounds for error messages,
 * with infinity standing for no bound.
 */
#include "platform/core/Limits.h"

#include <cmath>
#include <cstdio>

namespace engine {

namespace {

std::string number(double value) {
    char text[32];
    // Ten digits print 86400 as "86400" and 0.1 as "0.1".
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

}  // namespace

bool Limits::admits(double value) const {
    // Refuses NaN and both infinities, even where no bound is set.
    if (!std::isfinite(value)) return false;
    const bool highEnough = lowOpen_ ? value > low_ : value >= low_;
    return highEnough && value <= high_;
}

std::string Limits::describe() const {
    const bool bounded = high_ != kNone;
    if (low_ == -kNone) return bounded ? "must be at most " + number(high_) : "";
    if (lowOpen_)
        return "must be greater than " + number(low_) + (bounded ? " and at most " + number(high_) : "");
    return bounded ? "must lie between " + number(low_) + " and " + number(high_)
                   : "must be at least " + number(low_);
}

}  // namespace engine
