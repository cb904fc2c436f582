/*
 * Opens the scope in each level and drags a finger across the screen to see that the overlay and
 * the HUD texts do not swallow the touch. Every drag is fed to the input router one phase per
 * frame, and the look motion it yields is compared with the distance moved. The scope has to be
 * open before the drags begin, as the overlay is part of what is tested.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/ui/Canvas.h"
#include "platform/ui/Gui.h"
#include "platform/ui/InputRouter.h"
#include "support/DrawnControl.h"
#include "support/GameFixture.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
const glm::vec2 kScreen{1280.0f, 720.0f};

// Each shipped level with the scope open: the full-screen scope image and the
// HUD's read-outs are drawn over the world, yet a touch there still aims.
class HudPressTest : public GameFixture {
protected:
    // The hook holds a reference to feed and is cleared after the single step, so frames run by
    // stepFrames get no leftover input.
    void frame(const std::function<void(engine::InputRouter&)>& feed) {
        engine.hooks().pollInput = [&] { feed(engine.service<engine::InputRouter>()); };
        engine.step(kFrame);
        engine.hooks().pollInput = nullptr;
    }
    // The look motion a 15-pixel touch drag from `at` gives.
    glm::vec2 dragFrom(const glm::vec2& at) {
        frame([at](engine::InputRouter& in) { in.touch(5, engine::TouchPhase::Down, at); });
        frame(
            [at](engine::InputRouter& in) { in.touch(5, engine::TouchPhase::Move, at + glm::vec2(15, 0)); });
        // Read between the move and the release, while the router still holds the motion of the
        // frame just stepped. The finger is lifted afterwards so the next drag can start again
        // with the same id, 5.
        const glm::vec2 look = engine.service<engine::InputRouter>().look();
        frame([at](engine::InputRouter& in) { in.touch(5, engine::TouchPhase::Up, at + glm::vec2(15, 0)); });
        return look;
    }
};

TEST_F(HudPressTest, TheScopeOverlayAndTheReadOutsLetATouchAimInEveryLevel) {
    const char* const readOuts[] = {"Canvas/InputPanel/Objective",
                                    "Canvas/InputPanel/Timer/TimerText",
                                    "Canvas/InputPanel/Ammo",
                                    "Canvas/HUD/GoldText",
                                    "Canvas/HUD/Coin",
                                    "Canvas/HUD/MoneyText"};
    for (const char* scene : {"Kill 2 Gangster On RoofTop", "Save Woman Before Get Killed"}) {
        SCOPED_TRACE(scene);
        engine.service<engine::Gui>().setScreenSize(1280, 720);
        engine.scenes().load(scene);
        engine.stepFrames(30);
        // A press and a release of the right button in separate frames open the scope, which stays
        // open after the release.
        frame([](engine::InputRouter& in) { in.mouseButton(engine::MouseButton::Right, true, {}); });
        frame([](engine::InputRouter& in) { in.mouseButton(engine::MouseButton::Right, false, {}); });
        engine.stepFrames(5);
        ASSERT_TRUE(shown("Canvas/ScopeImage")) << "the scope is open";
        // The drag runs from (640, 360) to (655, 360). Exact equality means the motion arrives in
        // full and unscaled; a control that took the touch would break it.
        EXPECT_EQ(dragFrom(kScreen * 0.5f), glm::vec2(15, 0)) << "through the scope image";
        for (const char* path : readOuts) {
            // Looked up with the scope open, so the drag starts where the read-out is drawn at
            // that moment.
            const auto at = testsupport::drawnCentre(engine, object(path), kScreen);
            ASSERT_TRUE(at.has_value()) << path;
            EXPECT_EQ(dragFrom(*at), glm::vec2(15, 0)) << "through " << path;
        }
    }
}

}  // namespace
