#include "camera/SmoothCameraAdvanced.h"
#include "platform/render/Camera.h"
#include "support/GameFixture.h"

namespace {

// The default bindings played through the router as the window delivers them: wheel notches zoom in,
// a held Right arrow pans to its limit.
class OrbitInputTest : public GameFixture {};

TEST_F(OrbitInputTest, TheWheelAndTheRightArrowReachTheRigThroughTheRouter) {
    engine::GameObject& lens = engine.createObject("Lens");
    lens.addComponent<engine::Camera>();
    SmoothCameraAdvanced& rig = *lens.addComponent<SmoothCameraAdvanced>();
    rig.target = &engine.createObject("Target");
    playScript("scroll 1\nwait 0.1\n", "zoom.input", 2.0f);
    // One notch is 0.1 of the axis in one frame: distance 3 - 2 x 0.1 x 100 / 60, height and lift held.
    EXPECT_NEAR(rig.distance.Current(), 3.0f - 20.0f / 60.0f, 1e-3f);
    EXPECT_EQ(rig.height.Current(), 1.0f);
    playScript("hold Right 1.5\nwait 0.1\n", "pan.input", 3.0f);
    EXPECT_EQ(rig.panX.Current(), 1.0f);
    EXPECT_LT(glm::distance(lens.transform().position(), glm::vec3(1, 1, -rig.distance.Current())), 0.05f);
}

}  // namespace
