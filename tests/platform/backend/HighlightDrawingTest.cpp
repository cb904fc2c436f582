/*
 * Checks the outline drawn around a highlighted object by reading single pixels just inside and
 * outside its expected band. The fixture lays out a fixed scene, so the sample positions are
 * constants that hold only for this window size, camera and box placement; moving any of them
 * means working the pixels out again.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/backend/desktop/DesktopBackend.h"
#include "platform/backend/desktop/Renderer.h"
#include "platform/backend/desktop/Window.h"
#include "platform/core/Engine.h"
#include "platform/packages/Highlight.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "support/SmallWindow.h"
#include "support/WindowPicture.h"

namespace engine {
namespace {

// The low green limit rules out the grey wall, and the red limit rules out the green and blue
// boxes.
bool isMagenta(const glm::vec3& c) { return c.r > 0.6f && c.b > 0.6f && c.g < 0.3f; }

// A 640x360 window looking along +Z at two green boxes before a grey wall: the left one highlighted in
// magenta, 4 pixels wide, the right one plain. Their outlines on screen, across the middle row: the left box
// spans pixels 182..263 and the right one 377..458.
class HighlightDrawingTest : public testsupport::SmallWindow {
protected:
    void SetUp() override {
        SmallWindow::SetUp();
        // A skip in the base SetUp returns only from that function, so it must be checked here
        // before the backend is used.
        if (IsSkipped()) return;
        backend->renderer().setFogDensity(0.0f);
        box({0, 0, 30}, {80, 80, 1}, {0.5f, 0.5f, 0.5f, 1});
        // The crate has no mesh of its own; it carries the highlight while its child box is what
        // gets drawn.
        GameObject& crate = engine.createObject("Crate");
        // The outline covers what lies below the highlighted object.
        box({-3, 0, 10}, {2, 2, 2}, {0.1f, 0.8f, 0.1f, 1}, &crate);
        highlight = crate.addComponent<Highlight>();
        highlight->color = {1, 0, 1, 1};
        highlight->width = 4;
        box({3, 0, 10}, {2, 2, 2}, {0.1f, 0.8f, 0.1f, 1});
    }

    void box(const glm::vec3& at, const glm::vec3& size, const glm::vec4& color,
             GameObject* parent = nullptr) {
        GameObject& object = engine.createObject("Box", parent);
        // Relative to the parent, if there is one. The crate is not moved, so its child's position
        // is also its place in the world.
        object.transform().localPosition = at;
        object.transform().localScale = size;
        object.addComponent<MeshRenderer>()->color = color;
    }

    // Set by SetUp and owned by the crate.
    Highlight* highlight = nullptr;
};

TEST_F(HighlightDrawingTest, AnOutlineRingsTheHighlightedBoxAtEveryQualityAndNoneThePlainOne) {
    for (const GraphicsQuality quality :
         {GraphicsQuality::Low, GraphicsQuality::Medium, GraphicsQuality::High}) {
        SCOPED_TRACE(static_cast<int>(quality));
        engine.setGraphicsQuality(quality);
        // The samples at 179 and 266 lie 3 pixels outside the box's span of 182..263, within the
        // 4-pixel outline; 172 lies 10 outside, beyond it. For the plain box, 374 and 461 are
        // likewise 3 pixels outside 377..458.
        const testsupport::WindowPicture shot = testsupport::takePicture(*backend, "highlight.png");
        EXPECT_TRUE(isMagenta(shot.at(179, 180))) << "left of the highlighted box";
        EXPECT_TRUE(isMagenta(shot.at(266, 180))) << "right of it";
        EXPECT_TRUE(isMagenta(shot.at(220, 143))) << "above it";
        EXPECT_TRUE(isMagenta(shot.at(220, 217))) << "below it";
        EXPECT_FALSE(isMagenta(shot.at(220, 180))) << "the box itself keeps its colour";
        EXPECT_FALSE(isMagenta(shot.at(172, 180))) << "no wider than its width";
        for (const int x : {374, 461}) EXPECT_FALSE(isMagenta(shot.at(x, 180))) << "plain box at " << x;
    }
}

TEST_F(HighlightDrawingTest, SwitchedOffOrHiddenBehindAnotherObjectNoOutlineShows) {
    highlight->DisableHighlight();
    const testsupport::WindowPicture off = testsupport::takePicture(*backend, "highlight-off.png");
    EXPECT_FALSE(isMagenta(off.at(179, 180)));
    EXPECT_FALSE(isMagenta(off.at(266, 180)));

    // Switched on again first, so that a missing outline below can only come from the box in
    // front.
    highlight->EnableHighlight();
    // Its inner edge, x = -1 at depth 5.5, lies on the same line of sight as the green box's, x =
    // -2 at depth 11. It therefore reaches past the outline on the left but not on the right, and
    // only the left is checked.
    box({-3, 0, 5}, {4, 4, 1}, {0.1f, 0.1f, 0.9f, 1});
    const testsupport::WindowPicture hidden = testsupport::takePicture(*backend, "highlight-hidden.png");
    EXPECT_FALSE(isMagenta(hidden.at(179, 180))) << "a nearer object stands in front of the outline";
}

}  // namespace
}  // namespace engine
