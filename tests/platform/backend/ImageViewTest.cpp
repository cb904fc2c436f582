/*
 * Checks a camera whose view is shown in a raw image on the canvas instead of on the screen. Three
 * plain colours tell the sources apart: green is the main camera's wall, red and blue are the
 * upper and lower panels only the second camera faces. The tests sample pixels inside and outside
 * the image while it is resized, hidden and cut off from its camera.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/backend/desktop/DesktopBackend.h"
#include "platform/backend/desktop/Renderer.h"
#include "platform/backend/desktop/Window.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RawImage.h"
#include "support/PlacedWidget.h"
#include "support/SmallWindow.h"
#include "support/WindowPicture.h"

namespace engine {
namespace {

// Comparing channels with each other, not just with a fixed level, lets the three colour tests
// tolerate shading and leaves grey or white matching none of them.
bool isRed(const glm::vec3& c) { return c.r > 0.3f && c.r > 2.0f * c.g && c.r > 2.0f * c.b; }
bool isBlue(const glm::vec3& c) { return c.b > 0.3f && c.b > 2.0f * c.r && c.b > 1.5f * c.g; }
bool isGreen(const glm::vec3& c) { return c.g > 0.3f && c.g > 2.0f * c.r && c.g > 1.5f * c.b; }

// A 640x360 window (half the canvas's reference size). The main camera sees a green wall; a second camera
// far off, of greater depth, sees a red panel above a blue one and feeds a raw image on the canvas.
class ImageViewTest : public testsupport::SmallWindow {
protected:
    void SetUp() override {
        SmallWindow::SetUp();
        if (IsSkipped()) return;
        backend->renderer().setFogDensity(0.0f);
        // Forty metres wide at a distance of ten, a backdrop for the main camera wherever no image
        // covers it.
        panel({0, 0, 10}, {40, 40, 1}, {0.1f, 0.8f, 0.1f, 1});
        GameObject& showroom = engine.createObject("Showroom");
        // Far to the side, well beyond the wall's edge at x = 20, so the two cameras do not share
        // a scene.
        showroom.transform().localPosition = {100, 0, 0};
        Camera& view = *showroom.addComponent<Camera>();
        // Greater than the main camera's depth, so this view would win the screen if it were drawn
        // there.
        view.depth = 5;
        // Red spans y 0..4 and blue -4..0, meeting at the camera's eye level. The split therefore
        // falls in the middle of its view, and an upside-down image would swap the colours.
        panel({100, 2, 4}, {12, 4, 1}, {0.9f, 0.1f, 0.1f, 1});
        panel({100, -2, 4}, {12, 4, 1}, {0.1f, 0.1f, 0.9f, 1});
        GameObject& canvas = engine.createObject("Canvas");
        canvas.addComponent<Canvas>();
        // Placed in canvas units, which this window halves: centre (320, 180) becomes pixel (160,
        // 90) and size 400x240 becomes 200x120.
        picture = &testsupport::placedWidget(engine, canvas, "View", {320, 180}, {400, 240});
        picture->addComponent<RawImage>()->camera = &view;
    }

    void panel(const glm::vec3& at, const glm::vec3& size, const glm::vec4& color) {
        GameObject& object = engine.createObject("Panel");
        object.transform().localPosition = at;
        object.transform().localScale = size;
        object.addComponent<MeshRenderer>()->color = color;
    }

    GameObject* picture = nullptr;
};

// The image covers pixels 60..260 across and 30..150 down.
TEST_F(ImageViewTest, TheImageShowsItsCamerasViewTheRightWayUpAndTheScreenKeepsTheMainView) {
    const testsupport::WindowPicture shot = testsupport::takePicture(*backend, "image-view.png");
    // Row 90 is the image's middle, so rows 45 and 135 fall clearly in the upper and lower halves.
    EXPECT_TRUE(isRed(shot.at(160, 45))) << "the top of the image shows the upper panel";
    EXPECT_TRUE(isBlue(shot.at(160, 135))) << "the bottom shows the lower one";
    EXPECT_TRUE(isGreen(shot.at(500, 300))) << "the feeding camera is not drawn to the screen";
    EXPECT_TRUE(isGreen(shot.at(40, 90))) << "nothing of the view spills past the image";
}

TEST_F(ImageViewTest, TheViewFollowsTheImagesSizeAndItsCameraStaysOffTheScreenUntilNoImageNamesIt) {
    // Draws once at the old size, so the next picture tests a change of size on a view already in
    // use.
    testsupport::takePicture(*backend, "image-view-before.png");
    picture->getComponent<RectTransform>()->sizeDelta = {800, 480};
    const testsupport::WindowPicture grown = testsupport::takePicture(*backend, "image-view-grown.png");
    // Now 200 pixels either side of 160 across and 120 either side of 90 down.
    EXPECT_TRUE(isRed(grown.at(160, 0)));
    // The image now ends at row 210 and column 360, so this pixel is inside it and (500, 300)
    // below is still outside.
    EXPECT_TRUE(isBlue(grown.at(160, 200)));
    EXPECT_TRUE(isGreen(grown.at(500, 300)));

    // Hiding the image leaves its camera reference in place, and that reference alone keeps the
    // camera off the screen.
    picture->setActive(false);
    const testsupport::WindowPicture hidden = testsupport::takePicture(*backend, "image-view-hidden.png");
    EXPECT_TRUE(isGreen(hidden.at(160, 90))) << "a hidden image's camera still stays off the screen";
    // Shown again before the reference is cleared, so that the next picture differs only by the
    // missing camera.
    picture->setActive(true);

    picture->getComponent<RawImage>()->camera = nullptr;
    const testsupport::WindowPicture plain = testsupport::takePicture(*backend, "image-view-plain.png");
    EXPECT_FALSE(isGreen(plain.at(160, 90))) << "a camera that feeds no image takes the screen by its depth";
    // Far outside the image and above the middle row, so the red panel here means the second
    // camera now fills the window.
    EXPECT_TRUE(isRed(plain.at(500, 60)));
}

}  // namespace
}  // namespace engine
