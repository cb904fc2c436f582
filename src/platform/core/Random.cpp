/*
 * Draws floats and integers from one seeded generator, so the order of calls decides each result.
 */
#include "platform/core/Random.h"

namespace engine {

float Random::value() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(generator_); }

int Random::range(int minInclusive, int maxExclusive) {
    // Also keeps maxExclusive - 1 below from overflowing.
    if (maxExclusive <= minInclusive) return minInclusive;
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(generator_);
}

float Random::range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    return minInclusive + value() * (maxInclusive - minInclusive);
}

}  // namespace engine
