/*
 * Checks PictureFile from raw bytes to pixels: which files it accepts, what size and channel count
 * it reports, and what render() gives back. An SVG can be measured in two ways, by the size its
 * own text states or by a run of the drawer, and the tests hold the two against each other. A
 * refusal reaches the caller as a PictureError, thrown by decode() or, when only the stated size
 * was read, by the later render(). The last two tests walk the sprites in SNIPER_TEST_ASSETS, so a
 * sprite added there comes under the same rules.
 */
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/SpriteFiles.h"
#include "platform/packages/ScopeGun.h"
#include "platform/pictures/PictureFile.h"
#include "platform/pictures/PictureShelf.h"

namespace engine {
namespace {

// Channels come in the order red, green, blue, alpha; with straight alpha the first three do not
// depend on the fourth.
std::array<int, 4> pixel(const Bitmap& bitmap, int x, int y) {
    return {bitmap.at(x, y, 0), bitmap.at(x, y, 1), bitmap.at(x, y, 2), bitmap.at(x, y, 3)};
}

TEST(PictureFile, AnSvgIsDrawnAtTheSizeAskedWithStraightAlpha) {
    const auto picture =
        PictureFile::decode(".svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10">
        <rect width="5" height="10" fill="#ff8000" fill-opacity="0.5"/></svg>)");
    EXPECT_EQ(picture->size(), glm::vec2(10.0f, 10.0f));
    // The scale is the smaller of 40/10 and 20/10, so the picture is drawn 20 by 20 and covers x
    // 10 to 30, with 10 empty columns on each side.
    const Bitmap wide = picture->render(40, 20);
    ASSERT_EQ(wide.width, 40);
    ASSERT_EQ(wide.height, 20);
    // A square picture in a wide area keeps its shape, centred: its left half spans x 10..20.
    const std::array<int, 4> inside = pixel(wide, 14, 10);
    EXPECT_NEAR(inside[0], 255, 2);
    // Green 0x80 is 128; multiplied by the half opacity it would come back as about 64, far
    // outside the tolerance.
    EXPECT_NEAR(inside[1], 128, 2) << "colours are not left multiplied by their alpha";
    EXPECT_NEAR(inside[3], 128, 2);
    EXPECT_EQ(pixel(wide, 5, 10)[3], 0) << "beside the picture";
    EXPECT_EQ(pixel(wide, 25, 10)[3], 0) << "the picture's own empty half";
}

TEST(PictureFile, RefusesWhatItCannotDecode) {
    const struct {
        const char* extension;
        // A std::string rather than a C string, because the cut-off PNG holds NUL bytes. Its
        // length is given as 29: 8 bytes of signature, 4 of chunk length, 4 of chunk name and 13
        // of header data, ending before the checksum.
        std::string bytes;
        const char* reason;
    } cases[] = {
        {".svg", "", "XML parse error"},
        {".svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"><rect",
         "XML parse error"},
        {".svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="90000" height="4"/>)", "at most 4096"},
        {".png", "\x89PNG\r\n\x1a\n", "damaged or cut short"},
        {".png", "GIF89a", "not a PNG image"},
        {".png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x06\0\0\0", 29),
         "damaged or cut short"},
        {".bmp", "BM", "pictures are .svg or .png files"},
    };
    for (const auto& c : cases) {
        try {
            PictureFile::decode(c.extension, c.bytes);
            ADD_FAILURE() << c.extension << " '" << c.bytes << "' was accepted";
        } catch (const PictureError& error) {
            // Only a fragment of the message is compared, so the wording around it may change. An
            // exception of another type is not caught here and fails the test.
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
        }
    }
}

TEST(PictureFile, AStatedSizeIsTheSizeTheDrawerMeasures) {
    const std::string ns = R"(xmlns="http://www.w3.org/2000/svg")";
    // The refused forms are sizes that cannot be taken as plain pixels (percent, mm, zero, too
    // large), a missing width and height, a tag that never ends, and an element whose name merely
    // begins with svg. The accepted ones include traps: an svg tag inside a comment, and
    // stroke-width ahead of width.
    const struct {
        std::string svg;
        std::optional<glm::vec2> stated;
    } cases[] = {
        {"<svg " + ns + R"( width="10" height="4"/>)", glm::vec2(10.0f, 4.0f)},
        {"<svg " + ns + R"( width="12.5px" height="3px"></svg>)", glm::vec2(12.5f, 3.0f)},
        {"<?xml version=\"1.0\"?>\n<!-- not <svg width=\"1\" height=\"1\"> -->\n<!DOCTYPE svg>\n<svg\n " +
             ns + "\n  width='7'\n  height = \"9\"/>",
         glm::vec2(7.0f, 9.0f)},
        {"<svg " + ns + R"( stroke-width="3" width="5" height="6"/>)", glm::vec2(5.0f, 6.0f)},
        {"<svg " + ns + R"( width="100%" height="4"/>)", std::nullopt},
        {"<svg " + ns + R"( width="2mm" height="4"/>)", std::nullopt},
        {"<svg " + ns + R"( viewBox="0 0 4 4"/>)", std::nullopt},
        {"<svg " + ns + R"( width="0" height="4"/>)", std::nullopt},
        {"<svg " + ns + R"( width="90000" height="4"/>)", std::nullopt},
        {"<svg " + ns + R"( width="4" height="4)", std::nullopt},
        {"<svgx " + ns + R"( width="4" height="4"/>)", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PictureFile::statedSize(c.svg), c.stated) << c.svg;
        if (c.stated) {
            // Measure::Drawn makes the drawer work out the size, so the value read from the text
            // is checked against an independent answer.
            EXPECT_EQ(PictureFile::decode(".svg", c.svg, Measure::Drawn)->size(), *c.stated) << c.svg;
        }
    }
}

TEST(PictureFile, AStatedSizeLeavesARefusalToTheDrawing) {
    const std::string broken = R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"><rect)";
    EXPECT_THROW(PictureFile::decode(".svg", broken, Measure::Drawn), PictureError);
    // The width and height stand before the break, so the stated size can be read and decode()
    // succeeds; the unfinished rect is only noticed once render() has to parse the whole picture.
    const auto stated = PictureFile::decode(".svg", broken, Measure::Stated);
    EXPECT_EQ(stated->size(), glm::vec2(4.0f));
    try {
        stated->render(8, 8);
        ADD_FAILURE() << "a broken picture was drawn";
    } catch (const PictureError& error) {
        EXPECT_NE(std::string(error.what()).find("XML parse error"), std::string::npos) << error.what();
    }
    try {
        // With no width or height to read, decode() cannot put the check off, and the refusal
        // comes at once even under Measure::Stated.
        PictureFile::decode(".svg", R"(<svg xmlns="http://www.w3.org/2000/svg"/>)", Measure::Stated);
        ADD_FAILURE() << "a picture stating no size was accepted";
    } catch (const PictureError& error) {
        EXPECT_NE(std::string(error.what()).find("needs a width and a height"), std::string::npos)
            << "a picture stating no size is measured by the drawer: " << error.what();
    }
}

// A size read from the file cannot tell grey from colour; the first drawing does, for the next start.
TEST(PictureFile, AStatedSizeLearnsFromTheFirstDrawingWhetherThePictureIsGrey) {
    // What a drawing teaches is kept by more than the picture object, as the second decode below
    // shows. A fresh number inside the SVG gives bytes no earlier run has drawn; otherwise the
    // grey case could report 2 channels before its first drawing.
    const std::string unique = std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
    const struct {
        const char* fill;
        int channels;
    } cases[] = {{"#808080", 2}, {"#ff8000", 4}};
    for (const auto& c : cases) {
        const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="6" height="6"><!-- )" +
                                unique + R"( --><rect width="6" height="3" fill=")" + c.fill + R"("/></svg>)";
        const auto first = PictureFile::decode(".svg", svg, Measure::Stated);
        EXPECT_EQ(first->channels(), 4) << c.fill << ": taken for colour until drawn";
        // The bitmap is dropped on purpose: the call is made only for what it teaches about the
        // colours.
        first->render(12, 12);
        // A new picture made from the same bytes now knows the answer without being drawn itself:
        // 2 channels for grey, 4 for colour.
        EXPECT_EQ(PictureFile::decode(".svg", svg, Measure::Stated)->channels(), c.channels) << c.fill;
        EXPECT_EQ(PictureFile::decode(".svg", svg, Measure::Drawn)->channels(), c.channels) << c.fill;
    }
}

TEST(PictureFile, EveryShippedSvgStatesTheSizeItIsDrawnAt) {
    const std::filesystem::path root(SNIPER_TEST_ASSETS);
    for (const std::string& name : SpriteFiles::names(root)) {
        const std::filesystem::path file = root / SpriteFiles::find(root, name);
        if (file.extension() != ".svg") continue;
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto stated = PictureFile::statedSize(bytes);
        // Fatal, because the next line dereferences the value.
        ASSERT_TRUE(stated) << file << " would need a drawer run to load";
        EXPECT_EQ(*stated, PictureFile::decode(".svg", bytes)->size()) << file;
    }
}

TEST(PictureFile, EveryShippedPictureDecodesAndDrawsSomething) {
    Engine engine;
    engine.setAssets(SNIPER_TEST_ASSETS);
    PictureShelf& shelf = engine.service<PictureShelf>();
    const std::vector<std::string> names = SpriteFiles::names(SNIPER_TEST_ASSETS);
    const ScopeGun gun;
    // These names are defaults in ScopeGun, not read from the assets, so renaming a sprite file
    // would otherwise go unnoticed.
    for (const SpriteName& builtIn : {gun.crossHairSprite, gun.hitMarkerSprite, gun.headShotMarkerSprite})
        EXPECT_NE(std::find(names.begin(), names.end(), builtIn.str()), names.end())
            << "the gun draws " << builtIn.str() << " unless a scene says otherwise";
    for (const std::string& name : names) {
        const Sprite* sprite = shelf.find(name);
        ASSERT_NE(sprite, nullptr) << name << ": " << shelf.problem(name);
        const Bitmap drawn = sprite->picture->render(48, 48);
        int covered = 0;
        // A pixel counts when it is more than half opaque. 48 * 48 / 20 is 115 in integer
        // arithmetic, so at least 116 of the 2304 pixels must be covered, about one in twenty.
        for (int y = 0; y < drawn.height; ++y)
            for (int x = 0; x < drawn.width; ++x) covered += drawn.at(x, y, 3) > 128;
        EXPECT_GT(covered, 48 * 48 / 20) << name << " draws almost nothing";
    }
    for (const char* sliced : {"button", "panel"})
        EXPECT_TRUE(shelf.find(sliced)->sliced()) << sliced << " stretches by its borders";
}

}  // namespace
}  // namespace engine
