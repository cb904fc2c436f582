#pragma once

#include <cstdint>

namespace engine {

// A small generator of our own, so a seed gives the same city on every standard library.
class CityRandom {
public:
    explicit CityRandom(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}

    float range(float low, float high);
    // 0 to count - 1; 0 when count is 0.
    int below(int count);
    bool chance(float share) { return range(0.0f, 1.0f) < share; }

private:
    std::uint64_t next();

    std::uint64_t state_;
};

}  // namespace engine
