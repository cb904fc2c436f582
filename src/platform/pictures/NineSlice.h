#pragma once

#include <glm/glm.hpp>
#include <vector>

namespace engine {

// One piece of a sliced picture: where it goes on screen (x, y, width, height) and which part
// of the picture fills it (u0, v0, u1, v1, as shares of the picture).
struct SliceCell {
    glm::vec4 rect;
    glm::vec4 uv;
};

// Cuts a picture into nine by its borders: the corners keep their size on screen, the edges
// stretch along their length and the middle both ways. Borders are given in screen pixels
// (left, top, right, bottom) and as shares of the picture; a rect too small for its two
// borders shrinks them in proportion. Pieces that cover nothing are left out.
class NineSlice {
public:
    static std::vector<SliceCell> cells(const glm::vec4& rect, const glm::vec4& borders,
                                        const glm::vec4& uvBorders);
};

}  // namespace engine
