/*
 * Turns a rect and two sets of borders into at most nine cells. Each axis is split on its own,
 * giving four edges on screen and four matching edges in the picture; a cell takes the
 * neighbouring edges of its column and row. No state is kept between calls.
 */
#include "platform/pictures/NineSlice.h"

#include <algorithm>

namespace engine {

namespace {

// The three spans of one axis: the two borders, shrunk together if the length cannot hold both.
glm::vec3 spans(float length, float before, float after) {
    const float both = before + after;
    // With borders 30 and 10 in a length of 20, keep is 20 / 40 = 0.5: they become 15 and 5 and
    // the middle gets 0, so its cells are skipped below.
    const float keep = both > length && both > 0.0f ? length / both : 1.0f;
    before *= keep;
    after *= keep;
    return {before, std::max(0.0f, length - before - after), after};
}

}  // namespace

std::vector<SliceCell> NineSlice::cells(const glm::vec4& rect, const glm::vec4& borders,
                                        const glm::vec4& uvBorders) {
    const glm::vec3 across = spans(rect.z, borders.x, borders.z);
    const glm::vec3 down = spans(rect.w, borders.y, borders.w);
    const float xs[4] = {rect.x, rect.x + across.x, rect.x + across.x + across.y, rect.x + rect.z};
    const float ys[4] = {rect.y, rect.y + down.x, rect.y + down.x + down.y, rect.y + rect.w};
    const float us[4] = {0.0f, uvBorders.x, 1.0f - uvBorders.z, 1.0f};
    const float vs[4] = {0.0f, uvBorders.y, 1.0f - uvBorders.w, 1.0f};
    std::vector<SliceCell> cells;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            const float width = xs[column + 1] - xs[column], height = ys[row + 1] - ys[row];
            if (width <= 0.0f || height <= 0.0f) continue;
            cells.push_back(
                {{xs[column], ys[row], width, height}, {us[column], vs[row], us[column + 1], vs[row + 1]}});
        }
    return cells;
}

}  // namespace engine
