/*
 * Checks how a gun's bars and upgrade level become the numbers of the level's rifle. Three of the
 * tests write the profile's preferences, load the rooftop scene, step one frame and read the
 * ScopeGun on Player1/Rifle. The other calls GunFeel::of directly, so that single bars can be
 * moved without a scene. The order matters in the scene tests: a preference has to be written
 * before the load whose rifle is to show it.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "combat/GunLoadout.h"
#include "platform/core/PrefStore.h"
#include "platform/packages/ScopeGun.h"
#include "platform/ui/Text.h"
#include "support/GameFixture.h"

namespace {

// The rooftop level opened with a profile that equips a gun: what its rifle was armed with.
class GunLoadoutTest : public GameFixture {
protected:
    // The reference points into the scene just loaded, so callers copy the numbers they need
    // before loading again. Owning the gun is part of the setup: without the GunsLock key the
    // level would arm gun zero instead.
    engine::ScopeGun& open(int gun, int upgrades = 0) {
        prefs().setInt("CurrentGun", gun);
        prefs().setInt("GunsLock" + std::to_string(gun), 1);
        prefs().setInt("GunUpgrade" + std::to_string(gun), upgrades);
        engine.scenes().load("Kill 2 Gangster On RoofTop");
        engine.step(1.0f / 60.0f);
        return component<engine::ScopeGun>("Player1/Rifle");
    }
};

// Comparing the first and last rows shows what five upgrades do to gun 0: damage goes from 100 to
// 115, the clip from 5 to 7, the range from 110 to 140 and the bolt from 1.0 to 0.85. Sway, reload
// and zoom stay as they were.
TEST_F(GunLoadoutTest, EachGunOfTheTableArmsTheLevelsRifleAsItsBarsSay) {
    struct Case {
        int gun, upgrades, damage, clip;
        float range, sway, bolt, reload, strongestView;
        std::size_t steps;
        const char* shot;
    };
    const Case cases[] = {
        {0, 0, 100, 5, 110.0f, 0.30f, 1.0f, 2.5f, 13.2f, 3, "shot_falcon"},
        {1, 0, 110, 6, 130.0f, 0.26f, 1.0f, 2.2f, 11.0f, 3, "shot_marten"},
        {2, 0, 120, 4, 170.0f, 0.26f, 1.1f, 2.5f, 8.3f, 4, "shot_viper"},
        {3, 0, 120, 6, 130.0f, 0.18f, 0.9f, 1.9f, 9.4f, 3, "shot_wraith"},
        {4, 0, 130, 8, 190.0f, 0.22f, 0.8f, 2.2f, 7.3f, 4, "shot_hawk"},
        {5, 0, 160, 3, 230.0f, 0.34f, 1.3f, 3.1f, 6.0f, 5, "shot_bastion"},
        {0, 5, 115, 7, 140.0f, 0.30f, 0.85f, 2.5f, 13.2f, 3, "shot_falcon"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("gun " + std::to_string(c.gun) + " upgraded " + std::to_string(c.upgrades));
        const engine::ScopeGun& rifle = open(c.gun, c.upgrades);
        EXPECT_EQ(rifle.damage, c.damage);
        EXPECT_EQ(rifle.clipSize, c.clip);
        // A fresh level starts with a full clip, so gun 0 reads "5 / 5".
        EXPECT_EQ(component<engine::Text>("Canvas/InputPanel/Ammo").text,
                  std::to_string(c.clip) + " / " + std::to_string(c.clip));
        EXPECT_NEAR(rifle.falloffRange, c.range, 1e-3f);
        EXPECT_NEAR(rifle.swayDegrees, c.sway, 1e-4f);
        EXPECT_NEAR(rifle.boltTime, c.bolt, 1e-4f);
        // The bolt time and the fire rate carry the same number and have to change together.
        EXPECT_NEAR(rifle.fireRate, c.bolt, 1e-4f);
        EXPECT_NEAR(rifle.reloadTime, c.reload, 1e-4f);
        // The list begins with the unzoomed view of 60 degrees, so three zoom steps make four
        // entries. The assertion also keeps front() and back() off an empty list.
        ASSERT_EQ(rifle.zoomFieldsOfView.size(), c.steps + 1);
        EXPECT_FLOAT_EQ(rifle.zoomFieldsOfView.front(), 60.0f);
        EXPECT_NEAR(rifle.zoomFieldsOfView.back(), c.strongestView, 0.05f);
        // Stops the test here when no sound is set, because the next line reads its name.
        ASSERT_TRUE(rifle.fireSound);
        EXPECT_EQ(rifle.fireSound->name(), c.shot);
    }
}

// Each number moves one way with its own bar and not at all with the others.
TEST_F(GunLoadoutTest, EveryNumberFollowsOnlyItsOwnBarAndGrowsBetterWithIt) {
    const GunStats middle{5, 5, 5, 5, 5, 5, 5};
    // One index serves both lists, so the order here must match the order of the array that
    // numbers() returns.
    float GunStats::*const bars[] = {&GunStats::Damage,   &GunStats::Rang,    &GunStats::Stability,
                                     &GunStats::MaxZoom,  &GunStats::MagSize, &GunStats::FireRate,
                                     &GunStats::Reloading};
    // Each number, signed so that larger is better.
    const auto numbers = [](const GunStats& stats) {
        const GunFeel feel = GunFeel::of(stats, 60.0f);
        return std::array<float, 7>{static_cast<float>(feel.damage),
                                    feel.falloffRange,
                                    -feel.swayDegrees,
                                    -feel.zoomFieldsOfView.back(),
                                    static_cast<float>(feel.clipSize),
                                    -feel.boltSeconds,
                                    -feel.reloadSeconds};
    };
    for (std::size_t bar = 0; bar < 7; ++bar) {
        GunStats stats = middle;
        // The zeros are never compared, since the checks against the previous step begin at value
        // 2.
        std::array<float, 7> previous{};
        for (int value = 1; value <= 10; ++value) {
            stats.*bars[bar] = static_cast<float>(value);
            const std::array<float, 7> now = numbers(stats);
            for (std::size_t other = 0; other < 7; ++other)
                if (other != bar) {
                    // Exact equality is fair for floats here: an unrelated number should come from
                    // the same inputs by the same arithmetic.
                    EXPECT_EQ(now[other], numbers(middle)[other])
                        << "bar " << bar << " moved number " << other;
                }
            // A clip grows by whole rounds, so not at every step of its bar.
            if (value > 1 && bar == 4) {
                EXPECT_GE(now[bar], previous[bar]);
            } else if (value > 1) {
                EXPECT_GT(now[bar], previous[bar]) << "bar " << bar << " at " << value;
            }
            previous = now;
        }
    }
    // Six entries are the unzoomed view and five steps; the lowest bar still leaves two steps.
    EXPECT_EQ(GunFeel::of({5, 5, 5, 10, 5, 5, 5}, 60.0f).zoomFieldsOfView.size(), 6u)
        << "more and tighter steps";
    EXPECT_EQ(GunFeel::of({5, 5, 5, 1, 5, 5, 5}, 60.0f).zoomFieldsOfView.size(), 3u);
}

TEST_F(GunLoadoutTest, AnEquippedGunTheProfileDoesNotOwnOrTheTableLacksIsPlayedAsGunZero) {
    const int starting = open(0).damage;
    // Gun 3 is in the table but loses its lock key below, while 6 and -1 fall just outside either
    // end of the table and the last value is the largest int.
    for (const int equipped : {3, 6, -1, 2147483647}) {
        SCOPED_TRACE(equipped);
        prefs().setInt("CurrentGun", equipped);
        prefs().deleteKey("GunsLock3");
        engine.scenes().load("Kill 2 Gangster On RoofTop");
        engine.step(1.0f / 60.0f);
        EXPECT_EQ(component<engine::ScopeGun>("Player1/Rifle").damage, starting);
        // Gun zero stands in for this level only; the stored choice must not be overwritten by the
        // fallback.
        EXPECT_EQ(prefs().getInt("CurrentGun"), equipped) << "the player's choice is left as it is";
    }
}

TEST_F(GunLoadoutTest, AnUpgradeBoughtBetweenLevelsShowsInTheNextOne) {
    const engine::ScopeGun& first = open(0);
    // Copied by value, because the second load replaces the scene that the reference points into.
    const int damage = first.damage;
    const int clip = first.clipSize;
    const float range = first.falloffRange;
    const float bolt = first.boltTime;
    const float reload = first.reloadTime;
    const float sway = first.swayDegrees;
    prefs().setInt("GunUpgrade0", 2);
    engine.scenes().load("Kill 2 Gangster On RoofTop");
    engine.step(1.0f / 60.0f);
    const engine::ScopeGun& after = component<engine::ScopeGun>("Player1/Rifle");
    EXPECT_GT(after.damage, damage);
    // Two upgrades must already be worth a whole round, or the clip would not grow.
    EXPECT_GT(after.clipSize, clip);
    EXPECT_GT(after.falloffRange, range);
    EXPECT_LT(after.boltTime, bolt);
    EXPECT_EQ(after.reloadTime, reload) << "an upgrade raises four bars, not Reloading";
    EXPECT_EQ(after.swayDegrees, sway);
}

}  // namespace
