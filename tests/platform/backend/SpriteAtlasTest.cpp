#include <gtest/gtest.h>
#include <imgui.h>
#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend/desktop/DesktopBackend.h"
#include "platform/backend/desktop/GlApi.h"
#include "platform/backend/desktop/SpriteAtlas.h"
#include "platform/backend/desktop/Window.h"
#include "platform/core/Engine.h"
#include "platform/pictures/PictureShelf.h"
#include "support/TempDir.h"

namespace engine {
namespace {

// Where the last image of a draw list takes its pixels from.
struct Source {
    unsigned texture = 0;
    glm::vec4 uv{0.0f};  // u0, v0, u1, v1

    bool operator==(const Source&) const = default;
};

Source lastImage(const ImDrawList& list) {
    const ImDrawVert* corners = list.VtxBuffer.Data + list.VtxBuffer.Size - 4;
    // A clip rect popped after the image may leave an empty command behind it.
    const ImDrawCmd* drawn = &list.CmdBuffer.back();
    while (drawn->ElemCount == 0 && drawn != list.CmdBuffer.begin()) --drawn;
    return {static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(drawn->TextureId)),
            {corners[0].uv.x, corners[0].uv.y, corners[2].uv.x, corners[2].uv.y}};
}

// The alpha of the page's texel at the middle of the image.
int middleAlpha(const Source& source) {
    glBindTexture(GL_TEXTURE_2D, source.texture);
    int width = 0, height = 0, format = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
    std::vector<std::uint8_t> texels(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    const int x = static_cast<int>((source.uv.x + source.uv.z) * 0.5f * width);
    const int y = static_cast<int>((source.uv.y + source.uv.w) * 0.5f * height);
    // A grey page keeps its alpha in green.
    const int channel = format == GL_RG8 ? 1 : 3;
    return texels[(static_cast<std::size_t>(y) * width + x) * 4 + channel];
}

// An atlas of its own beside a window's, with an empty picture cache, so every picture it draws is
// drawn for the first time; skipped without a display.
class SpriteAtlasTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* old = getenv("XDG_CACHE_HOME")) oldCache_ = old;
        setenv("XDG_CACHE_HOME", cache_.path().c_str(), 1);
        engine_.setAssets(SNIPER_TEST_ASSETS);
        engine_.service<PictureShelf>().trustStatedSizes();
        try {
            backend_ = std::make_unique<DesktopBackend>(engine_, DesktopOptions{320, 240, false, {}, {}});
        } catch (const DisplayError& error) {
            GTEST_SKIP() << "no display; run under xvfb-run -a -s \"-screen 0 1280x720x24\": "
                         << error.what();
        }
        backend_->frame(1.0f / 60.0f);
        atlas_ = std::make_unique<SpriteAtlas>(engine_.service<PictureShelf>());
        list_ = std::make_unique<ImDrawList>(ImGui::GetDrawListSharedData());
    }
    void TearDown() override {
        list_.reset();
        atlas_.reset();
        if (oldCache_.empty())
            unsetenv("XDG_CACHE_HOME");
        else
            setenv("XDG_CACHE_HOME", oldCache_.c_str(), 1);
    }

    // Draws the coin into a square of that side; the frame's end follows once `between` has looked.
    Source frame(float side, bool waitForAll, const std::function<void(const Source&)>& between = {}) {
        list_->_ResetForNewFrame();
        list_->PushClipRectFullScreen();
        atlas_->beginFrame({320, 240});
        atlas_->draw(*list_, "coin", {10.0f, 10.0f, side, side}, glm::vec4(1.0f), 1.0f);
        const Source drawn = lastImage(*list_);
        if (between) between(drawn);
        atlas_->endFrame(waitForAll);
        return drawn;
    }

    testsupport::TempDir cache_;
    std::string oldCache_;
    Engine engine_;
    std::unique_ptr<DesktopBackend> backend_;
    std::unique_ptr<SpriteAtlas> atlas_;
    std::unique_ptr<ImDrawList> list_;
};

TEST_F(SpriteAtlasTest, APictureDrawnForTheFirstTimeFillsItsPlaceWhenItsDrawingArrives) {
    const Source first = frame(50.0f, false, [](const Source& placed) {
        EXPECT_EQ(middleAlpha(placed), 0) << "a place is clear until its picture arrives";
    });
    Source shown = first;
    // Not timed: frames go on without waiting, for as long as the drawer takes.
    for (int frames = 0; middleAlpha(shown) == 0 && frames < 20000; ++frames) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        shown = frame(50.0f, false);
        ASSERT_EQ(shown, first) << "the picture keeps the place it was given";
    }
    EXPECT_GT(middleAlpha(shown), 200) << "the coin never arrived";
}

TEST_F(SpriteAtlasTest, AFrameThatMustShowEverythingWaitsForItsPictures) {
    const Source drawn = frame(37.0f, true);
    EXPECT_GT(middleAlpha(drawn), 200);
    EXPECT_EQ(frame(37.0f, false), drawn) << "a size drawn before is kept";
}

TEST_F(SpriteAtlasTest, APictureOnceShownStaysInSightWhileANewSizeOfItIsDrawn) {
    const Source small = frame(30.0f, true);
    ASSERT_GT(middleAlpha(small), 200);
    for (const float side : {44.0f, 58.0f, 72.0f}) {
        // Whether its drawer is done at once or not, what the frame shows has its pixels.
        const Source shown = frame(side, false);
        EXPECT_GT(middleAlpha(shown), 200) << "the coin vanished while drawn at " << side;
    }
}

}  // namespace
}  // namespace engine
