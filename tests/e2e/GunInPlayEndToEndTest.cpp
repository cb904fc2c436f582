#include <gtest/gtest.h>

#include <string>

#include "platform/audio/AudioSystem.h"
#include "platform/core/PrefStore.h"
#include "platform/packages/ScopeGun.h"
#include "platform/render/Camera.h"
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
    for (const Case& c : {Case{1, "5 / 5", "4 / 5", "shot_marten"}, Case{4, "8 / 8", "7 / 8", "shot_hawk"}}) {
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

}  // namespace
