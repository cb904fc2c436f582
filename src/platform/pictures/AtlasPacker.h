#pragma once

#include <glm/glm.hpp>
#include <optional>

namespace engine {

// Places rectangles on one page in shelves: rows as tall as the tallest picture put
// in them, filled left to right. Each keeps a pixel of gap, so filtering never bleeds a
// neighbour in.
class AtlasPacker {
public:
    explicit AtlasPacker(glm::ivec2 size) : size_(size) {}

    glm::ivec2 size() const { return size_; }
    // The top-left corner given to a width x height picture, or nothing when the page is full.
    std::optional<glm::ivec2> place(int width, int height);

private:
    glm::ivec2 size_;
    int shelfTop_ = 0;
    int shelfHeight_ = 0;
    int cursor_ = 0;
};

}  // namespace engine
