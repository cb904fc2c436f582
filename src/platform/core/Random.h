#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The one random source of the game; seeding it makes a run repeatable.
class Random {
public:
    explicit Random(std::uint32_t seed = std::random_device{}()) : generator_(seed) {}

    void seed(std::uint32_t value) { generator_.seed(value); }
    // Uniform in [0, 1).
    float value();
    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive);
    // Uniform in [minInclusive, maxInclusive].
    float range(float minInclusive, float maxInclusive);

private:
    std::mt19937 generator_;
};

}  // namespace engine
