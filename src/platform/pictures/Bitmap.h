#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// Straight-alpha RGBA pixels, rows from the top.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

}  // namespace engine
