/*
 * Checks how statsAt turns an upgrade level into bar values and when canUpgrade still offers
 * another level.
 */
#include <gtest/gtest.h>

#include "combat/GunTable.h"

namespace {

// Stability is fixed at 4 so that a test can see upgrades leave it alone.
GunEntry gun(int damage, int rang, int magSize, int fireRate) {
    GunEntry g;
    g.Damage = damage;
    g.Rang = rang;
    g.MagSize = magSize;
    g.FireRate = fireRate;
    g.Stability = 4;
    return g;
}

TEST(GunTableTest, UpgradesRaiseFourBarsAndStopAtTheTop) {
    // A level adds 0.3 to an upgraded bar, up to 10: level 2 takes Damage from 4 to 4.6, while
    // FireRate is already full.
    const GunEntry g = gun(4, 9, 5, 10);
    const GunStats two = g.statsAt(2);
    EXPECT_FLOAT_EQ(two.Damage, 4.6f);
    EXPECT_FLOAT_EQ(two.Rang, 9.6f);
    EXPECT_FLOAT_EQ(two.MagSize, 5.6f);
    EXPECT_FLOAT_EQ(two.FireRate, 10.0f);
    EXPECT_FLOAT_EQ(two.Stability, 4.0f) << "stability is not an upgraded bar";
    EXPECT_FLOAT_EQ(g.statsAt(99).Rang, 10.0f) << "levels past the cap count as the cap";
    EXPECT_FLOAT_EQ(g.statsAt(-3).Damage, 4.0f);
}

TEST(GunTableTest, AnUpgradeIsOfferedOnlyWhileItRaisesABar) {
    // With FireRate at 9, level 3 gives 9.9 and one more level still helps; level 4 reaches the
    // cap of 10, so nothing is left to raise.
    struct Case {
        GunEntry g;
        int level;
        bool offered;
    } cases[] = {
        {gun(4, 4, 4, 4), 0, true},
        {gun(4, 4, 4, 4), GunTable::kMaxUpgrade - 1, true},
        {gun(4, 4, 4, 4), GunTable::kMaxUpgrade, false},
        {gun(10, 10, 10, 10), 0, false},
        {gun(10, 10, 10, 9), 3, true},
        {gun(10, 10, 10, 9), 4, false},
        {gun(4, 4, 4, 4), -1, false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.g.canUpgrade(c.level), c.offered) << "level " << c.level;
}

}  // namespace
