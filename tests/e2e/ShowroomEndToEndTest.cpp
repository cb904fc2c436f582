#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/prefs/SqlitePrefStore.h"
#include "support/GameRun.h"
#include "support/TempDir.h"

namespace {

const std::string kScripts = std::string(SNIPER_TEST_ASSETS) + "/../tests/e2e/";

// The real game on a player's profile file, the showroom clicked where it is drawn through the input
// router: the purchase, the equip and the upgrade are read back from the file the run leaves.
TEST(ShowroomEndToEnd, APlayerBuysEquipsAndUpgradesTheSecondGunAndGoesBack) {
    testsupport::TempDir scratch;
    const std::string profile = (scratch.path() / "profile.db").string();
    {
        engine::SqlitePrefStore store(profile);
        store.setInt("FirstTime", 1);
        store.setInt("savedFirstRun", 1);
        store.setString("Name", "Ann");
        store.setInt("money", 1000);
    }
    const testsupport::GameRun run =
        testsupport::runGame({"--headless", "--seed", "1", "--profile", profile, "--scene", "2 - MainMenu",
                              "--input", kScripts + "showroom_path.input"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::vector<std::string> path = {"5 - GunSelection", "2 - MainMenu"};
    EXPECT_EQ(testsupport::scenesLoaded(run.output), path) << "both ways are clicks";
    engine::SqlitePrefStore store(profile);
    EXPECT_EQ(store.getInt("money", -1), 350);
    EXPECT_EQ(store.getInt("GunsLock0", -1), 1);
    EXPECT_EQ(store.getInt("GunsLock1", -1), 1);
    EXPECT_EQ(store.getInt("CurrentGun", -1), 1);
    EXPECT_EQ(store.getInt("GunUpgrade1", -1), 1);
}

}  // namespace
