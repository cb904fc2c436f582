#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/prefs/SqlitePrefStore.h"
#include "support/GameRun.h"
#include "support/TempDir.h"

namespace {

const std::string kScripts = std::string(SNIPER_TEST_ASSETS) + "/../tests/e2e/";

struct Kept {
    const char* key;
    int value;
};

// What the first run earns and chooses; a second start must find all of it. Gold is checked apart:
// the second start's visit to the selection claims the third skull reward.
const Kept kKept[] = {
    {"FirstTime", 1},       {"AdConsent", 1},       {"savedFirstRun", 1}, {"CompletedLevel", 3},
    {"LevelStar00", 3},     {"LevelStar01", 2},     {"LevelStar02", 2},   {"SkullCounting0", 7},
    {"SkullCounting01", 1}, {"SkullCounting02", 1}, {"money", 1040},      {"InvertY", 1},
    {"MusicVolume", 50},
};

void expectKept(const std::string& profile, int gold, int thirdReward, const char* when) {
    SCOPED_TRACE(when);
    engine::SqlitePrefStore store(profile);
    for (const Kept& k : kKept) EXPECT_EQ(store.getInt(k.key, -1), k.value) << k.key;
    EXPECT_EQ(store.getString("Name"), "Ann");
    EXPECT_EQ(store.getInt("gold", -1), gold);
    EXPECT_EQ(store.getInt("SkullCounting03", 0), thirdReward);
}

// The real game from its first scene on a new profile file, menus clicked where they are drawn and
// levels played by the bot, all through the input router; then a second start on the same file.
TEST(MenusPathEndToEnd, ANewPlayerGoesFromTheStartScreenThroughThreeLevelsAndFindsEverythingKept) {
    testsupport::TempDir scratch;
    const std::string profile = (scratch.path() / "profile.db").string();
    const std::vector<std::string> common = {"--headless", "--bot", "--seed", "1", "--profile", profile};

    std::vector<std::string> first = common;
    first.insert(first.end(), {"--input", kScripts + "menus_path.input"});
    const testsupport::GameRun run = testsupport::runGame(first);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::vector<std::string> path = {"2 - MainMenu",
                                           "3 - LevelSelect",
                                           "Kill 2 Gangster On RoofTop",
                                           "3 - LevelSelect",
                                           "Kill 2 Gangster On RoofTop",
                                           "2 - MainMenu",
                                           "3 - LevelSelect",
                                           "Save Woman Before Get Killed",
                                           "2 - MainMenu"};
    EXPECT_EQ(testsupport::scenesLoaded(run.output), path)
        << "the start screen leads on; every later scene is a click";
    expectKept(profile, 63, 0, "after the first run: the hub does not claim skull rewards");

    std::vector<std::string> again = common;
    again.insert(again.end(), {"--input", kScripts + "menus_path_again.input"});
    const testsupport::GameRun second = testsupport::runGame(again);
    ASSERT_EQ(second.exitCode, 0) << second.output;
    const std::vector<std::string> replay = {"2 - MainMenu", "3 - LevelSelect",
                                             "Save Woman Before Get Killed"};
    EXPECT_EQ(testsupport::scenesLoaded(second.output), replay)
        << "the unlocked street level starts from the list";
    expectKept(profile, 64, 1, "after the second start");
}

}  // namespace
