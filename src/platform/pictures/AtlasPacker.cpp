/*
 * Places rectangles left to right on shelves stacked along y, each as tall as its tallest
 * rectangle, with a gap between neighbours.
 */
#include "platform/pictures/AtlasPacker.h"

#include <algorithm>

namespace engine {

namespace {
constexpr int kGap = 1;
}

std::optional<glm::ivec2> AtlasPacker::place(int width, int height) {
    if (width <= 0 || height <= 0 || width > size_.x || height > size_.y) return std::nullopt;
    // At width 10, a first 5 moves the cursor to 6; another 5 would reach 11, so a new shelf
    // starts.
    if (cursor_ + width > size_.x) {
        shelfTop_ += shelfHeight_ + kGap;
        shelfHeight_ = 0;
        cursor_ = 0;
    }
    if (shelfTop_ + height > size_.y) return std::nullopt;
    const glm::ivec2 corner(cursor_, shelfTop_);
    cursor_ += width + kGap;
    shelfHeight_ = std::max(shelfHeight_, height);
    return corner;
}

}  // namespace engine
