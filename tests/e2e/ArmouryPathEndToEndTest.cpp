#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/prefs/SqlitePrefStore.h"
#include "support/GameRun.h"
#include "support/TempDir.h"

namespace {

const std::string kScripts = std::string(SNIPER_TEST_ASSETS) + "/../tests/e2e/";

// 4 January 2025, 10:00 local time, in 100-nanosecond ticks since the start of year 1: the chest's prize
// table gives that day 2000 money and the next day 8 gold.
constexpr std::uint64_t kMorning = 638715816000000000ull;
constexpr std::uint64_t kTicksPerDay = 864000000000ull;
constexpr std::uint64_t kTicksPerMinute = 600000000ull;

struct Kept {
    const char* key;
    int value;
};

// What the armoury left in the profile; both runs must leave it, the second adding only its chest's gold.
const Kept kArmoury[] = {
    {"GunsLock0", 1},   {"GunsLock1", 1},   {"GunsLock2", 0},  {"CurrentGun", 1},
    {"GunUpgrade1", 2}, {"GunUpgrade0", 0}, {"Companion2", 1}, {"Companion3", 0},
    {"spin", 1},        {"SpinPending", 0}, {"money", 2000},   {"CompletedLevel", 3},
};

void expectArmoury(const std::string& profile, int gold, std::uint64_t chestOpened, const char* when) {
    SCOPED_TRACE(when);
    engine::SqlitePrefStore store(profile);
    for (const Kept& k : kArmoury) EXPECT_EQ(store.getInt(k.key, 0), k.value) << k.key;
    EXPECT_EQ(store.getInt("gold", -1), gold);
    // Stamped at the press, a few minutes of play after the run's clock started.
    const std::uint64_t stamp = std::stoull(store.getString("LastBonusClick", "0"));
    EXPECT_GT(stamp, chestOpened);
    EXPECT_LT(stamp, chestOpened + 10 * kTicksPerMinute);
}

std::vector<std::string> scenesLoaded(const std::string& output) {
    std::vector<std::string> scenes;
    const std::string mark = "Loading scene ";
    for (std::size_t at = output.find(mark); at != std::string::npos; at = output.find(mark, at + 1)) {
        const std::size_t from = at + mark.size();
        scenes.push_back(output.substr(from, output.find('\n', from) - from));
    }
    return scenes;
}

testsupport::GameRun play(const std::string& profile, const char* script, std::uint64_t clock) {
    return testsupport::runGame({"--headless", "--bot", "--seed", "1", "--profile", profile, "--clock",
                                 std::to_string(clock), "--input", kScripts + script});
}

// The real game on a new profile file, every screen clicked where it is drawn and the levels played by
// the bot, all through the input router: levels pay for the second gun, which is bought, equipped, played,
// upgraded and played again; the chest and the wheel pay; the inventory and the squad show the profile.
// The next morning a second start finds all of it and a chest open again.
TEST(ArmouryPathEndToEnd, ANewPlayerBuysUpgradesAndPlaysTheSecondGunAndEveryScreenShowsTheProfile) {
    testsupport::TempDir scratch;
    const std::string profile = (scratch.path() / "profile.db").string();

    const testsupport::GameRun run = play(profile, "armoury_path.input", kMorning);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::vector<std::string> path = {"2 - MainMenu",
                                           "3 - LevelSelect",
                                           "Kill 2 Gangster On RoofTop",
                                           "3 - LevelSelect",
                                           "Kill 2 Gangster On RoofTop",
                                           "2 - MainMenu",
                                           "5 - GunSelection",
                                           "2 - MainMenu",
                                           "3 - LevelSelect",
                                           "Save Woman Before Get Killed",
                                           "2 - MainMenu",
                                           "5 - GunSelection",
                                           "2 - MainMenu",
                                           "3 - LevelSelect",
                                           "Kill 2 Gangster On RoofTop",
                                           "2 - MainMenu",
                                           "6 - Inventry",
                                           "2 - MainMenu",
                                           "8 - SquadSelection",
                                           "2 - MainMenu"};
    EXPECT_EQ(scenesLoaded(run.output), path) << "every scene after the start screen is a click";
    expectArmoury(profile, 35, kMorning, "after the first run");

    const std::uint64_t nextMorning = kMorning + kTicksPerDay + 10 * kTicksPerMinute;
    const testsupport::GameRun again = play(profile, "armoury_path_again.input", nextMorning);
    ASSERT_EQ(again.exitCode, 0) << again.output;
    const std::vector<std::string> replay = {"2 - MainMenu", "5 - GunSelection", "6 - Inventry"};
    EXPECT_EQ(scenesLoaded(again.output), replay);
    expectArmoury(profile, 43, nextMorning, "the next morning");
}

}  // namespace
