#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// Straight-alpha pixels, rows from the top: RGBA, or grey and alpha for a picture with no
// colour in it (half the memory on the GPU's page).
struct Bitmap {
    int width = 0;
    int height = 0;
    int channels = 4;  // 4 (RGBA) or 2 (grey, alpha)
    std::vector<std::uint8_t> pixels;

    std::size_t bytes() const { return static_cast<std::size_t>(width) * height * channels; }
    // Channel `c` of the pixel, read as RGBA whatever the bitmap keeps.
    std::uint8_t at(int x, int y, int c) const {
        const std::size_t pixel = (static_cast<std::size_t>(y) * width + x) * channels;
        return pixels[pixel + (channels == 2 ? (c == 3 ? 1 : 0) : c)];
    }
};

}  // namespace engine
