/*
 * Steps a 64-bit state and mixes it as SplitMix64 does, then shapes the result into floats or
 * indices.
 */
#include "platform/packages/CityRandom.h"

namespace engine {

std::uint64_t CityRandom::next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

float CityRandom::range(float low, float high) {
    // The top 53 bits fit a double exactly.
    const double unit = static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
    return low + static_cast<float>(unit) * (high - low);
}

int CityRandom::below(int count) {
    if (count <= 0) return 0;
    return static_cast<int>(next() % static_cast<std::uint64_t>(count));
}

}  // namespace engine
