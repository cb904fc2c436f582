#include <gtest/gtest.h>

#include <string>

#include "platform/audio/AudioSystem.h"
#include "platform/core/PrefStore.h"
#include "platform/packages/ScopeGun.h"
#include "platform/render/Camera.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Image.h"
#include "support/DrawnControl.h"
#include "support/GameFixture.h"

namespace {

// A level played with the mouse by a player who equipped another gun: its magazine is in the
// ammunition label, its scope opens at its own first step and its own shot is heard.
class GunInPlayEndToEndTest : public GameFixture {};

TEST_F(GunInPlayEndToEndTest, TheEquippedGunsMagazineZoomAndShotAreThoseOfTheLevel) {
    struct Case {
        int gun;
        const char *full, *afterOne, *shot;
    };
    for (const Case& c : {Case{1, "6 / 6", "5 / 6", "shot_marten"}, Case{4, "8 / 8", "7 / 8", "shot_hawk"}}) {
        SCOPED_TRACE(c.gun);
        prefs().setInt("CurrentGun", c.gun);
        prefs().setInt("GunsLock" + std::to_string(c.gun), 1);
        engine.scenes().load("Kill 2 Gangster On RoofTop");
        engine.service<engine::AudioSystem>().clearEvents();
        playScript(std::string("wait 0.5\nexpect-text Canvas/InputPanel/Ammo ") + c.full +
                       "\npress right\nrelease right\nwait 0.3\npress left\nrelease left\nwait 0.3\n"
                       "expect-text Canvas/InputPanel/Ammo " +
                       c.afterOne + "\n",
                   "gun.input", 10.0f);
        const engine::ScopeGun& rifle = component<engine::ScopeGun>("Player1/Rifle");
        ASSERT_TRUE(rifle.scoped());
        EXPECT_FLOAT_EQ(engine::Camera::main(engine)->fieldOfView, rifle.zoomFieldsOfView[1])
            << "the scope opens at the gun's first magnified step";
        EXPECT_EQ(engine.service<engine::AudioSystem>().playCount(c.shot), 1);
        EXPECT_EQ(engine.service<engine::AudioSystem>().playCount("shot_falcon"), 0);
    }
}

// A finger on the HUD's lungs button holds the breath for as long as it stays down, and the breath bar
// under the scope drains meanwhile.
TEST_F(GunInPlayEndToEndTest, AFingerOnTheHoldBreathButtonHoldsTheBreathAndTheBarShowsIt) {
    engine.service<engine::Gui>().setScreenSize(1280, 720);
    engine.scenes().load("Kill 2 Gangster On RoofTop");
    playScript("wait 0.5\npress right\nrelease right\nwait 0.5\n", "scope.input", 5.0f);
    const engine::ScopeGun& rifle = component<engine::ScopeGun>("Player1/Rifle");
    ASSERT_TRUE(rifle.scoped());
    ASSERT_TRUE(shown("Canvas/InputPanel/Breath"));
    const auto button =
        testsupport::drawnCentre(engine, object("Canvas/InputPanel/HoldBreathButton"), {1280, 720});
    ASSERT_TRUE(button.has_value());
    const std::string at =
        std::to_string(static_cast<int>(button->x)) + " " + std::to_string(static_cast<int>(button->y));
    playScript("touch-down 1 " + at + "\nwait 2\n", "hold.input", 5.0f);
    EXPECT_TRUE(rifle.holdingBreath());
    EXPECT_NEAR(component<engine::Image>("Canvas/InputPanel/Breath/Fill").fillAmount, 0.5f, 0.05f);
    playScript("touch-up 1 " + at + "\nwait 0.1\n", "release.input", 5.0f);
    EXPECT_FALSE(rifle.holdingBreath());
}

}  // namespace
