/*
 * Checks how a bordered picture is cut into cells that fill a rectangle, and how pictures are
 * placed on an atlas page. NineSlice::cells takes a rectangle, the border widths in its units and
 * the same borders as shares of the picture, and returns cells row by row from the top left, each
 * with a target rect and a uv range. AtlasPacker hands out corners until no room is left.
 */
#include <gtest/gtest.h>

#include "platform/pictures/AtlasPacker.h"
#include "platform/pictures/NineSlice.h"

namespace engine {
namespace {

// Collects the widths of one row; a rect holds x, y, width and height. The second bound keeps a
// list shorter than expected from being read past its end.
std::vector<float> widths(const std::vector<SliceCell>& cells, std::size_t row, std::size_t perRow) {
    std::vector<float> found;
    for (std::size_t i = row * perRow; i < (row + 1) * perRow && i < cells.size(); ++i)
        found.push_back(cells[i].rect.z);
    return found;
}

TEST(NineSlice, CornersKeepTheirSizeWhileTheMiddleStretches) {
    const glm::vec4 uv(0.25f, 0.25f, 0.25f, 0.25f);
    // Borders run left, top, right, bottom, as the uneven row shows: 100 - 10 - 30 = 60 across and
    // 100 - 20 - 40 = 40 down. A middle of zero size gives no cell, so 32 - 16 - 16 leaves a grid
    // of 2 x 2. Each axis shrinks by itself: 16 + 24 = 40 into 20 halves the side borders to 8 and
    // 12, while the height of 64 keeps its 16.
    const struct {
        const char* label;
        glm::vec4 rect;
        glm::vec4 borders;
        std::vector<float> columns;  // widths of the top row, left to right
        std::vector<float> rows;     // heights of the left column, top to bottom
    } cases[] = {
        {"wide button", {10, 20, 200, 50}, {16, 16, 16, 16}, {16, 168, 16}, {16, 18, 16}},
        {"tall panel", {0, 0, 100, 400}, {24, 24, 24, 24}, {24, 52, 24}, {24, 352, 24}},
        {"uneven borders", {0, 0, 100, 100}, {10, 20, 30, 40}, {10, 60, 30}, {20, 40, 40}},
        {"exactly its borders: no middle", {0, 0, 32, 32}, {16, 16, 16, 16}, {16, 16}, {16, 16}},
        {"narrower than its borders: they shrink alike",
         {0, 0, 20, 64},
         {16, 16, 24, 16},
         {8, 12},
         {16, 32, 16}},
    };
    for (const auto& c : cases) {
        const std::vector<SliceCell> cells = NineSlice::cells(c.rect, c.borders, uv);
        ASSERT_EQ(cells.size(), c.columns.size() * c.rows.size()) << c.label;
        EXPECT_EQ(widths(cells, 0, c.columns.size()), c.columns) << c.label;
        std::vector<float> rows;
        for (std::size_t r = 0; r < c.rows.size(); ++r) rows.push_back(cells[r * c.columns.size()].rect.w);
        EXPECT_EQ(rows, c.rows) << c.label;
        EXPECT_EQ(glm::vec2(cells.front().rect), glm::vec2(c.rect))
            << c.label << ": starts at the rect's corner";
        const glm::vec4 last = cells.back().rect;
        EXPECT_EQ(glm::vec2(last.x + last.z, last.y + last.w),
                  glm::vec2(c.rect.x + c.rect.z, c.rect.y + c.rect.w))
            << c.label << ": ends at the opposite corner";
    }
}

TEST(NineSlice, EachPieceShowsItsShareOfThePicture) {
    const std::vector<SliceCell> cells =
        NineSlice::cells({0, 0, 300, 90}, {20, 20, 20, 20}, {0.25f, 0.2f, 0.3f, 0.1f});
    ASSERT_EQ(cells.size(), 9u);
    EXPECT_EQ(cells[0].uv, glm::vec4(0.0f, 0.0f, 0.25f, 0.2f));
    // A uv holds left, top, right and bottom edges, so the middle ends at 1 - 0.3 = 0.7 and 1 -
    // 0.1 = 0.9.
    EXPECT_EQ(cells[4].uv, glm::vec4(0.25f, 0.2f, 0.7f, 0.9f)) << "the middle";
    EXPECT_EQ(cells[8].uv, glm::vec4(0.7f, 0.9f, 1.0f, 1.0f));
    const std::vector<SliceCell> whole = NineSlice::cells({5, 5, 40, 30}, glm::vec4(0.0f), glm::vec4(0.0f));
    ASSERT_EQ(whole.size(), 1u) << "no borders: the picture stretched whole";
    EXPECT_EQ(whole[0].uv, glm::vec4(0.0f, 0.0f, 1.0f, 1.0f));
}

TEST(AtlasPacker, PlacesPicturesApartUntilThePageIsFull) {
    AtlasPacker packer({64, 64});
    std::vector<glm::ivec4> placed;
    while (auto corner = packer.place(20, 15)) placed.push_back({corner->x, corner->y, 20, 15});
    // Three widths and two gaps take 3 * 20 + 2 = 62 of 64, and four heights with three gaps take
    // 4 * 15 + 3 = 63.
    EXPECT_EQ(placed.size(), 12u) << "three a row with a pixel apart, four rows";
    for (std::size_t i = 0; i < placed.size(); ++i) {
        EXPECT_LE(placed[i].x + placed[i].z, 64);
        EXPECT_LE(placed[i].y + placed[i].w, 64);
        for (std::size_t j = i + 1; j < placed.size(); ++j) {
            // The strict comparison demands a free pixel: a picture ending at 20 may have a
            // neighbour at 21 but not at 20.
            const bool apart =
                placed[i].x + placed[i].z < placed[j].x || placed[j].x + placed[j].z < placed[i].x ||
                placed[i].y + placed[i].w < placed[j].y || placed[j].y + placed[j].w < placed[i].y;
            EXPECT_TRUE(apart) << i << " and " << j << " touch";
        }
    }
    EXPECT_FALSE(AtlasPacker({64, 64}).place(65, 10)) << "wider than the page";
}

}  // namespace
}  // namespace engine
