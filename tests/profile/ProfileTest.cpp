/*
 * Pins down how the profile is stored: which key each value lives under, which type a key is
 * expected to hold, and what an empty profile reads as. The static PlayerPrefManager calls are
 * checked against the engine's own preference store, so a write is seen both through its getter
 * and under its raw key. Two further groups cover state kept outside that store, the in-memory
 * level counter and the subscriber list of Data, and those tests put back what they change because
 * a new store does not clear it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/Engine.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "profile/Data.h"
#include "profile/PlayerPrefManager.h"
#include "profile/Preferences.h"
#include "profile/ProfileKeys.h"

namespace {

class ProfileTest : public ::testing::Test {
protected:
    // Each test gets its own empty store before its body runs. PlayerPrefManager takes no engine
    // argument, yet its calls land in this store, so the store has to be in place first.
    ProfileTest() { engine.setPrefs(std::make_unique<engine::MemoryPrefStore>()); }
    engine::Engine engine;
};

TEST_F(ProfileTest, FreshProfileReadsDefaults) {
    EXPECT_EQ(PlayerPrefManager::GetGold(), 0);
    EXPECT_EQ(PlayerPrefManager::GetGold(250), 250);
    EXPECT_EQ(PlayerPrefManager::GetMoney(75), 75);
    EXPECT_EQ(PlayerPrefManager::GetLastSpinClick(), "");
    EXPECT_EQ(PlayerPrefManager::GetBgMusic(), 0);
    // 3 is below the default of 250 passed next, so the getter must return the stored number and
    // not the larger of the two.
    PlayerPrefManager::SetGold(3);
    EXPECT_EQ(PlayerPrefManager::GetGold(250), 3) << "a written value beats the default";
}

// Saved profiles depend on these spellings, so a renamed key would lose the player's value. The
// lambdas fix the suffix arguments and show their order: the episode goes before "CurrentLevel"
// but after "LevelStar".
TEST_F(ProfileTest, EveryValueLivesUnderItsExactKey) {
    struct Case {
        std::function<void(int)> write;
        std::function<int()> read;
        std::string key;
    };
    using P = PlayerPrefManager;
    const std::vector<Case> cases = {
        {P::SetGold, [] { return P::GetGold(); }, "gold"},
        {P::SetMoney, [] { return P::GetMoney(); }, "money"},
        {P::SetEarnMoney, [] { return P::GetEarnMoney(); }, "EarnMoney"},
        {P::SetCurrentLevelGold, [] { return P::GetCurrentLevelGold(); }, "CurrentLevelGold"},
        {P::SetCurrentLevelMoney, [] { return P::GetCurrentLevelMoney(); }, "CurrentLevelMoney"},
        {P::SetEpisod, P::GetEpisod, "Episod"},
        {P::SetEpisodLength, P::GetEpisodLength, "EpisodLength"},
        {[](int v) { P::SetCurrentEpLevelLength("0", v); }, [] { return P::GetCurrentEpLevelLength("0"); },
         "CurrentLevelLength0"},
        {[](int v) { P::SetCurrentLevel(v, "0"); }, [] { return P::GetCurrentLevel("0"); }, "0CurrentLevel"},
        {P::SetCompletedLevel, P::GetCompletedLevel, "CompletedLevel"},
        {[](int v) { P::SetLevelStar(v, "0", "3"); }, [] { return P::GetLevelStar("0", "3"); },
         "LevelStar03"},
        {[](int v) { P::SetSkullCounting(v, "0"); }, [] { return P::GetSkullCounting("0"); },
         "SkullCounting0"},
        {[](int v) { P::SetRewardSkull(v, "0", "1"); }, [] { return P::GetRewardSkull("0", "1"); },
         "SkullCounting01"},
        {P::SetRank, P::GetRank, "Rank"},
        {P::SetCurrentGun, P::GetCurrentGun, "CurrentGun"},
        {[](int v) { P::SetGunsLock(v, "2"); }, [] { return P::GetGunsLock("2"); }, "GunsLock2"},
        {P::SetGun, P::GetGun, "Gun"},
        {P::SetBgMusic, P::GetBgMusic, "PlayerState"},
        {P::SetFirstTime, P::GetFirstTime, "FirstTime"},
        {P::SetSpin, P::GetSpin, "spin"},
        {P::SetHeadShoot, P::GetHeadShoot, "HeadShoot"},
        {P::SetMenDie, P::GetMenDie, "MenDie"},
        {P::SetVehicle, P::GetVehicle, "Vehicle"},
    };
    // Each row writes a different number, 11 for "gold", 12 for "money" and so on, so a constant
    // result cannot pass.
    int value = 11;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // With the store emptied for each row, a setter that writes under another key leaves this
        // one missing, and the raw read then gives -1, which no row uses.
        engine.prefs().deleteAll();
        c.write(value);
        EXPECT_EQ(engine.prefs().getInt(c.key, -1), value);
        EXPECT_EQ(c.read(), value);
        EXPECT_EQ(ProfileKeys::TypeOf(c.key), engine::PrefValueType::Int) << "checked as an integer on open";
        ++value;
    }
    EXPECT_FALSE(engine.prefs().hasKey("BgMusic"));
}

// These 18-digit numbers do not fit a 32-bit int, so they are kept as text. They differ in the
// last digit, which shows that the two keys do not overwrite each other.
TEST_F(ProfileTest, TimestampsAreStrings) {
    PlayerPrefManager::SetLastSpinClick("638400000000000000");
    PlayerPrefManager::SetLastBonusClick("638400000000000001");
    EXPECT_EQ(engine.prefs().getString("LastSpinClick"), "638400000000000000");
    EXPECT_EQ(PlayerPrefManager::GetLastBonusClick(), "638400000000000001");
    for (const char* key : {"LastSpinClick", "LastBonusClick"})
        EXPECT_EQ(ProfileKeys::TypeOf(key), engine::PrefValueType::String) << key;
}

// Near misses of real keys: an extra letter, a missing number, a letter in place of a digit, an
// empty key and a different case. TypeOf must answer with no type instead of matching loosely.
TEST(ProfileKeys, KeysTheGameNeverWritesAreLeftUnchecked) {
    for (const char* key : {"goldx", "LevelStar", "LevelStarA1", "CurrentLevel", "xCurrentLevel", "", "Gold"})
        EXPECT_EQ(ProfileKeys::TypeOf(key), std::nullopt) << key;
}

// The keys are "SkullCounting0" and "SkullCounting01", one a prefix of the other. The reward is
// written second, so a shared key would turn the 9 into 1.
TEST_F(ProfileTest, SkullRewardKeyDiffersFromTheSkullCount) {
    PlayerPrefManager::SetSkullCounting(9, "0");
    PlayerPrefManager::SetRewardSkull(1, "0", "1");
    EXPECT_EQ(PlayerPrefManager::GetSkullCounting("0"), 9);
    EXPECT_EQ(PlayerPrefManager::GetRewardSkull("0", "1"), 1);
}

TEST_F(ProfileTest, PreferencesResetWipesTheStoreButTheCounterIsInMemory) {
    PlayerPrefManager::SetGold(40);
    Preferences::Instance().Level(3);
    EXPECT_EQ(Preferences::Instance().Level(), 3);
    EXPECT_FALSE(engine.prefs().hasKey("Level"));
    Preferences::Instance().Reset();
    EXPECT_EQ(PlayerPrefManager::GetGold(), 0);
    // The counter is not in the store, so the next test's empty store would not reset it; it is
    // set to 1 by hand.
    Preferences::Instance().Level(1);
}

TEST(DataEvent, SubscribersRunOnceInOrderAndUnsubscribeTakesEffect) {
    // Raising with no subscribers must be harmless.
    Data::RaiseOnUpdateValue();
    std::vector<int> calls;
    const int first = Data::SubscribeOnUpdateValue([&] { calls.push_back(1); });
    const int second = Data::SubscribeOnUpdateValue([&] { calls.push_back(2); });
    Data::RaiseOnUpdateValue();
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    Data::UnsubscribeOnUpdateValue(first);
    Data::RaiseOnUpdateValue();
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
    // Both lambdas hold a reference to the local vector, so neither may stay subscribed once the
    // test ends.
    Data::UnsubscribeOnUpdateValue(second);
    Data::RaiseOnUpdateValue();
    EXPECT_EQ(calls.size(), 3u);
}

TEST(DataEvent, ASubscriberMayUnsubscribeItselfWhileCalled) {
    int calls = 0;
    int token = 0;
    // The lambda captures token by reference because its value is known only after the
    // subscription returns. The callback then removes itself in the middle of the first raise,
    // which must finish normally, and the second raise must not reach it, so the count stays at 1.
    token = Data::SubscribeOnUpdateValue([&] {
        ++calls;
        Data::UnsubscribeOnUpdateValue(token);
    });
    Data::RaiseOnUpdateValue();
    Data::RaiseOnUpdateValue();
    EXPECT_EQ(calls, 1);
}

}  // namespace
