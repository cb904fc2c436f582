/*
 * Checks that drawn pictures are kept on disk and used again, and that a damaged, missing or
 * unusable cache never changes what is drawn. Entries are named by a hash of the file's bytes and
 * by the request, such as "size" or "8x8.raw". The tests draw once to fill the cache, alter the
 * entries on disk, then decode the same bytes again and look at a pixel to tell which source was
 * used.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/pictures/PictureCache.h"
#include "platform/pictures/PictureFile.h"
#include "support/CacheHome.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string square(const char* fill, const char* extra = "") {
    return std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"><rect width="4" )") +
           R"(height="4" fill=")" + fill + R"("/>)" + extra + "</svg>";
}

// The red and blue of the middle pixel of `svg` drawn at 8x8.
std::pair<int, int> redBlue(const std::string& svg) {
    // Every call decodes afresh, so a second call with the same text can share only what the cache
    // on disk holds. Channel 0 is red and channel 2 is blue.
    const Bitmap drawn = PictureFile::decode(".svg", svg)->render(8, 8);
    return {drawn.at(4, 4, 0), drawn.at(4, 4, 2)};
}

class PictureCacheTest : public ::testing::Test {
protected:
    fs::path entry(const std::string& svg, const std::string& request) const {
        return PictureCache::folder() / PictureCache::entry(PictureCache::hash(svg), request);
    }

    testsupport::CacheHome home_;
};

TEST_F(PictureCacheTest, ALaterDrawOfTheSameBytesAndSizeTakesTheKeptRaster) {
    const std::string red = square("#ff0000"), blue = square("#0000ff");
    EXPECT_EQ(redBlue(red), std::make_pair(255, 0));
    EXPECT_EQ(redBlue(blue), std::make_pair(0, 255));
    ASSERT_EQ(PictureCache::folder(), home_.path() / "sniper-scope" / "pictures");
    EXPECT_TRUE(fs::exists(entry(red, "size")));
    // The red file's raster swapped for the blue one's: only a run that reads the cache draws blue.
    fs::copy_file(entry(blue, "8x8.raw"), entry(red, "8x8.raw"), fs::copy_options::overwrite_existing);
    EXPECT_EQ(redBlue(red), std::make_pair(0, 255));
    // The added comment leaves the drawing the same but changes the bytes and so the hash, which
    // leads to another entry than the swapped one.
    EXPECT_EQ(redBlue(square("#ff0000", "<!-- edited -->")), std::make_pair(255, 0))
        << "an edited file never meets the old file's raster";
}

TEST_F(PictureCacheTest, ADrawingIsReadyAtOnceFromTheCacheAndOtherwiseOnceItsDrawerEnds) {
    const auto picture = PictureFile::decode(".svg", square("#ff0000"));
    Drawing drawn = picture->draw(8, 8);
    // Not timed: the drawer ends on its own, and waiting no longer than it takes is all that is asked.
    while (!drawn.ready()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(drawn.take().at(4, 4, 0), 255);
    Drawing kept = picture->draw(8, 8);
    EXPECT_TRUE(kept.ready()) << "a kept raster needs no drawer";
    EXPECT_EQ(kept.take().at(4, 4, 0), 255);
}

TEST_F(PictureCacheTest, ADamagedEntryIsDrawnAgainAndReplaced) {
    const std::string red = square("#ff0000");
    // This first draw creates the entries that are damaged below.
    redBlue(red);
    // The second entry announces 8 x 8 x 4 = 256 bytes and holds two. The third is complete for 4
    // x 4 but was stored under 8x8; its bytes are all 255, so using it would show as blue 255.
    const struct {
        const char* label;
        std::string bytes;
    } damage[] = {
        {"not a picture", "junk"},
        {"cut short", "8 8 4\n\xff\xff"},
        {"another size", "4 4 4\n" + std::string(64, '\xff')},
        {"empty", ""},
    };
    for (const auto& d : damage) {
        std::ofstream(entry(red, "8x8.raw"), std::ios::binary | std::ios::trunc) << d.bytes;
        EXPECT_EQ(redBlue(red), std::make_pair(255, 0)) << d.label;
        EXPECT_GT(fs::file_size(entry(red, "8x8.raw")), 8u) << d.label << ": the entry is written anew";
    }
    std::ofstream(entry(red, "size"), std::ios::trunc) << "nonsense";
    EXPECT_EQ(PictureFile::decode(".svg", red)->size(), glm::vec2(4.0f))
        << "a damaged size is measured again";
}

TEST_F(PictureCacheTest, ARefusedPictureLeavesNothingBehindAndStaysRefused) {
    const std::string broken = R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"><rect)";
    // The second run would meet anything the first had left in the cache, and it has to be refused
    // in the same way.
    for (int run = 0; run < 2; ++run)
        EXPECT_THROW(PictureFile::decode(".svg", broken), PictureError) << "run " << run;
    EXPECT_FALSE(fs::exists(entry(broken, "size")));
}

TEST_F(PictureCacheTest, NoHomeForTheCacheStillDraws) {
    setenv("XDG_CACHE_HOME", "relative/path", 1);
    const char* home = getenv("HOME");
    // The value is copied before unsetenv, since the pointer from getenv need not stay valid once
    // the environment changes.
    const std::string savedHome = home ? home : "";
    unsetenv("HOME");
    // A relative XDG_CACHE_HOME is not accepted, and without HOME there is no fallback, so the
    // folder is empty. These checks do not stop the test when they fail, so HOME is still put back
    // for the tests after it.
    EXPECT_TRUE(PictureCache::folder().empty());
    EXPECT_EQ(redBlue(square("#ff0000")), std::make_pair(255, 0));
    if (!savedHome.empty()) setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
}  // namespace engine
