/*
 * Builds a tiny asset tree on disk, runs the game in check mode on it and reads what arrives on
 * the error stream. The unspoiled tree must give no line at all. The table test then damages one
 * thing per case and expects exactly one line, so the tree has to be valid in all other respects.
 * Since a fresh tree is made for each case, damage never adds up.
 */
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Game.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// The 16 by 16 size matters to the table below: the refused borders are chosen against it, and one
// case cuts this text after 60 characters, in the middle of the height attribute.
const char* const kCoin =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16"><circle cx="8" cy="8" r="7"/></svg>)";

std::string pngBytes() {
    // A 4 by 4 picture of four channels. The first byte is 255 and the rest are zero.
    const unsigned char pixels[4 * 4 * 4] = {255};
    std::string png;
    stbi_write_png_to_func(
        [](void* out, void* data, int size) {
            // Appends, so the result is complete however many pieces the encoder delivers. The
            // final argument of the call, 16, is the row length in bytes: 4 pixels of 4 channels.
            static_cast<std::string*>(out)->append(static_cast<char*>(data), size);
        },
        &png, 4, 4, 4, pixels, 16);
    return png;
}

// One scene whose one image names the sprite "coin", which is ui/coin.svg.
class PictureAssets {
public:
    PictureAssets() {
        // These two files are copied from the assets the test was built with, and the rest of the
        // tree is written here.
        fs::create_directories(root() / "audio");
        fs::copy_file(fs::path(SNIPER_TEST_ASSETS) / "audio" / "clips.json", root() / "audio" / "clips.json");
        fs::copy_file(fs::path(SNIPER_TEST_ASSETS) / "links.json", root() / "links.json");
        write("build.json", R"({"scenes": [{"name": "Hud", "file": "scenes/hud.json"}]})");
        write("scenes/hud.json", R"({"objects": [{"name": "Hud", "children": [{"name": "Coin",
            "components": [{"type": "Image", "fields": {"sprite": "coin"}}]}]}]})");
        write("ui/coin.svg", kCoin);
    }

    fs::path root() const { return dir_.path() / "assets"; }
    // Replaces the file if it exists and creates missing folders. The stream is a temporary that
    // closes at the end of the statement, so the bytes are on disk before a check runs. It is
    // const because it changes the disk and not the object, which lets the cases take the assets
    // by const reference.
    void write(const std::string& file, const std::string& bytes) const {
        fs::create_directories((root() / file).parent_path());
        std::ofstream(root() / file, std::ios::binary | std::ios::trunc) << bytes;
    }
    // Removing a file that is not there passes silently.
    void remove(const std::string& file) const { fs::remove(root() / file); }

    // What `sniper --check` writes to its error stream, line by line.
    std::vector<std::string> check() const {
        Options options;
        options.check = true;
        options.assets = root().string();
        std::ostringstream out, err;
        // The exit code and the normal output are ignored; the tests judge by the error lines
        // alone.
        runGame(options, out, err);
        std::vector<std::string> lines;
        std::istringstream text(err.str());
        for (std::string line; std::getline(text, line);) lines.push_back(line);
        return lines;
    }

private:
    testsupport::TempDir dir_;
};

TEST(PictureCheck, AcceptsDecodablePicturesOfEitherKind) {
    PictureAssets assets;
    EXPECT_TRUE(assets.check().empty());
    // The SVG has to go first, because a PNG beside it would be refused as a second picture of the
    // same name.
    assets.remove("ui/coin.svg");
    assets.write("ui/coin.png", pngBytes());
    EXPECT_TRUE(assets.check().empty());
}

TEST(PictureCheck, RefusesAMissingOrUndecodablePictureNamingTheFieldThatUsesIt) {
    // A report names the file, the object path, the component and the field. The last case has
    // dashes for the latter three, as no field uses its picture.
    const std::string field = "scenes/hud.json: Hud/Coin: Image: sprite: ";
    const std::string png = pngBytes();
    // Borders of 8 on opposite sides use up all 16 pixels, so no middle is left. The spare picture
    // shows that pictures are decoded even when no scene uses them.
    const struct {
        const char* label;
        std::function<void(const PictureAssets&)> spoil;
        std::string expected;  // the start of the one line reported
    } cases[] = {
        {"missing", [](const PictureAssets& a) { a.remove("ui/coin.svg"); },
         field + "unknown sprite 'coin': there is no ui/coin.svg or ui/coin.png"},
        {"broken SVG",
         [](const PictureAssets& a) { a.write("ui/coin.svg", std::string(kCoin).substr(0, 60)); },
         field + "picture ui/coin.svg cannot be decoded: XML parse error"},
        {"broken SVG that states its size",
         [](const PictureAssets& a) {
             // Here width and height are complete and the text breaks off later, so finding a size
             // is not enough to accept a picture.
             a.write("ui/coin.svg",
                     R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16"><circle)");
         },
         field + "picture ui/coin.svg cannot be decoded: XML parse error"},
        {"SVG without a size",
         [](const PictureAssets& a) {
             // Well-formed XML, so it gets past the parser and is refused for the missing size
             // instead.
             a.write("ui/coin.svg", R"(<svg xmlns="http://www.w3.org/2000/svg"/>)");
         },
         field + "picture ui/coin.svg cannot be decoded: the svg element needs a width and a height"},
        {"truncated PNG",
         [&png](const PictureAssets& a) {
             // Removed so that the damaged PNG is the one picture of that name; otherwise the
             // report would be about the duplicate.
             a.remove("ui/coin.svg");
             a.write("ui/coin.png", png.substr(0, png.size() / 2));
         },
         field + "picture ui/coin.png cannot be decoded: its image data is damaged or cut short"},
        {"two pictures of one name", [&png](const PictureAssets& a) { a.write("ui/coin.png", png); },
         field + "sprite 'coin' is both ui/coin.svg and ui/coin.png"},
        {"borders leaving no middle",
         [](const PictureAssets& a) { a.write("ui/coin.json", R"({"slices": [8, 2, 8, 2]})"); },
         field + "picture ui/coin.svg: ui/coin.json: slices: borders must leave a middle inside the 16x16 "
                 "picture"},
        {"borders of a wrong shape",
         [](const PictureAssets& a) { a.write("ui/coin.json", R"({"slices": [2, 2]})"); },
         field + "picture ui/coin.svg: ui/coin.json: slices: must be four numbers"},
        {"a surround beyond full colour",
         [](const PictureAssets& a) { a.write("ui/coin.json", R"({"surround": [0, 0, 2, 1]})"); },
         field + "picture ui/coin.svg: ui/coin.json: surround: each channel must be within 0..1"},
        {"a picture no field names", [](const PictureAssets& a) { a.write("ui/spare.svg", "<svg"); },
         "ui/spare.svg: -: -: -: picture ui/spare.svg cannot be decoded: "},
    };
    for (const auto& c : cases) {
        PictureAssets assets;
        c.spoil(assets);
        const std::vector<std::string> lines = assets.check();
        std::string all;
        for (const std::string& line : lines) all += "\n" + line;
        // Stops before lines[0] is read from an empty list. It ends the whole test, so the cases
        // after a wrong count do not run.
        ASSERT_EQ(lines.size(), 1u) << c.label << all;
        // rfind() with position 0 can match only at the start, so this tests a prefix and leaves
        // the decoder's further details open.
        EXPECT_EQ(lines[0].rfind(c.expected, 0), 0u) << c.label << ": " << lines[0];
    }
}

}  // namespace
