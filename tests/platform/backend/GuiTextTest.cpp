/*
 * Checks how immediate-mode GUI text scales with the window and stays readable on a backdrop of
 * its own colour. The first test is plain arithmetic on GuiRenderer and needs no display. The
 * others call frame, which builds a throwaway engine and window, draws a Labeller over a
 * full-window image and hands back the pixels, or nothing when no display can be opened.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/desktop/DesktopBackend.h"
#include "platform/backend/desktop/GuiRenderer.h"
#include "platform/backend/desktop/Window.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "support/WindowPicture.h"

namespace engine {
namespace {

TEST(GuiScaleTest, GrowsWithTheWindowKeepingPlacesOnScreen) {
    // Rects are x, y, width and height in window pixels, before and after scaling.
    struct Case {
        const char* what;
        GuiRect rect;
        glm::vec2 screen;
        GuiRect expected;
    };
    // At 1920x1080 the scale is 1.5. The corner label goes from 20 to 30 and from 300 to 450 wide.
    // The centred one keeps its middle at 960, so x becomes 960 - 225 = 735. The far one had 20
    // pixels left to the right edge and now has 30: 1440 + 450 = 1890.
    const Case cases[] = {
        {"a corner label keeps its margins in proportion",
         {20, 20, 300, 40},
         {1920, 1080},
         {30, 30, 450, 60}},
        {"a centred label stays centred", {810, 490, 300, 100}, {1920, 1080}, {735, 465, 450, 150}},
        {"the reference window changes nothing", {20, 60, 300, 40}, {1280, 720}, {20, 60, 300, 40}},
        {"a far corner keeps its margins in proportion",
         {1600, 1020, 300, 40},
         {1920, 1080},
         {1440, 990, 450, 60}},
        {"a half-size window halves it", {10, 10, 300, 40}, {640, 360}, {5, 5, 150, 20}},
        {"an axis the rect fills is left alone", {0, 20, 1920, 40}, {1920, 1080}, {0, 30, 1920, 60}},
    };
    for (const Case& c : cases) {
        const GuiRect r = GuiRenderer::scaled(c.rect, c.screen, GuiRenderer::guiScale(c.screen));
        EXPECT_NEAR(r.x, c.expected.x, 0.01f) << c.what;
        EXPECT_NEAR(r.y, c.expected.y, 0.01f) << c.what;
        EXPECT_NEAR(r.width, c.expected.width, 0.01f) << c.what;
        EXPECT_NEAR(r.height, c.expected.height, 0.01f) << c.what;
    }
    // Twice the reference in both directions doubles the scale; twice the width alone does not.
    EXPECT_FLOAT_EQ(GuiRenderer::guiScale({2560, 1440}), 2.0f);
    EXPECT_FLOAT_EQ(GuiRenderer::guiScale({2560, 720}), 1.0f) << "a wider window keeps the height's scale";
}

// Draws one label from the GUI callback, with colour and size that can be set from outside before
// the first frame.
class Labeller : public Component {
    SNIPER_COMPONENT(Labeller)

public:
    glm::vec4 ink{1.0f};
    int fontSize = 40;

    void onGui() override {
        Gui& gui = engine().service<engine::Gui>();
        // The skin belongs to the shared Gui service, so the label style is set again on every
        // call rather than once.
        gui.skin().label.fontSize = fontSize;
        gui.skin().label.textColor = ink;
        gui.skin().label.alignment = TextAnchor::UpperLeft;
        gui.Label({20, 20, 600, 200}, "HHH");
    }
};

using Picture = testsupport::WindowPicture;

// One frame of a window of that size showing the label over a full-window
// backdrop; nullopt without a display.
std::optional<Picture> frame(const glm::ivec2& size, const glm::vec4& backdrop, const glm::vec4& ink) {
    // Declared before the backend so that it outlives it when the function returns.
    Engine engine;
    std::unique_ptr<DesktopBackend> backend;
    try {
        backend = std::make_unique<DesktopBackend>(engine, DesktopOptions{size.x, size.y, false, {}, {}});
    } catch (const DisplayError&) {
        return std::nullopt;
    }
    GameObject& eye = engine.createObject("Camera");
    eye.setTag("MainCamera");
    eye.addComponent<Camera>();
    GameObject& canvas = engine.createObject("Canvas");
    canvas.addComponent<Canvas>();
    GameObject& back = engine.createObject("Backdrop", &canvas);
    RectTransform& rect = *back.addComponent<RectTransform>();
    // Anchors at opposite corners with no extra size stretch the backdrop over the whole canvas,
    // whatever the window size.
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {0, 0};
    back.addComponent<Image>()->color = backdrop;
    // The ink is set before the first frame below, so the default white is not drawn.
    engine.createObject("Labels").addComponent<Labeller>()->ink = ink;
    for (int i = 0; i < 3; ++i) backend->frame(1.0f / 60.0f);
    return testsupport::takePicture(*backend, "label.png");
}

// Rows from the first to the last that hold a pixel far from the backdrop's level.
int inkedRows(const Picture& p, float backdrop) {
    // Stays -1 until an inked row is found, which is how an empty picture ends up as 0 rows.
    int first = -1, last = -1;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (std::abs(p.level(x, y) - backdrop) > 0.5f) {
                if (first < 0) first = y;
                last = y;
                // One contrasting pixel marks the row, so the rest of it need not be read.
                break;
            }
    // Both ends count: first 14 and last 27 make 14 rows. Blank rows in between are included.
    return first < 0 ? 0 : last - first + 1;
}

TEST(GuiTextTest, LabelOfTheBackdropsShadeStillShowsItsOutline) {
    struct Case {
        const char* what;
        float shade;
    };
    for (const Case& c : {Case{"white on a bright wall", 1.0f}, Case{"black on a dark street", 0.0f}}) {
        // Text and backdrop share one colour, so only the outline can give a pixel that differs
        // from the shade by more than 0.5.
        const glm::vec4 same(c.shade, c.shade, c.shade, 1.0f);
        const auto shot = frame({1280, 720}, same, same);
        if (!shot) GTEST_SKIP() << "no display; run under xvfb-run -a -s \"-screen 0 1280x720x24\"";
        int contrasting = 0;
        // Searches 180x60 pixels from the label's corner; at 1280x720 the GUI scale is 1, so the
        // label sits at its own coordinates.
        for (int y = 20; y < 80; ++y)
            for (int x = 20; x < 200; ++x)
                contrasting += std::abs(shot->level(x, y) - c.shade) > 0.5f ? 1 : 0;
        EXPECT_GT(contrasting, 100) << c.what;
    }
}

TEST(GuiTextTest, TextHeightDoublesWhenTheWindowDoubles) {
    const glm::vec4 white(1.0f), black(0.0f, 0.0f, 0.0f, 1.0f);
    const auto small = frame({640, 360}, white, black);
    if (!small) GTEST_SKIP() << "no display; run under xvfb-run -a -s \"-screen 0 1280x720x24\"";
    const auto large = frame({1280, 720}, white, black);
    const int smallRows = inkedRows(*small, 1.0f), largeRows = inkedRows(*large, 1.0f);
    // Keeps the division below away from zero and the text tall enough that a row of rounding
    // matters little: 14 and 27 rows give 1.93, within the allowed 0.2.
    ASSERT_GT(smallRows, 8);
    EXPECT_NEAR(static_cast<float>(largeRows) / static_cast<float>(smallRows), 2.0f, 0.2f)
        << smallRows << " rows at 640x360, " << largeRows << " at 1280x720";
}

}  // namespace
}  // namespace engine
