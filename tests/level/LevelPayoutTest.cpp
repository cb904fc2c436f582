/*
 * Plays the end of a won level against a preference store that can be told to fail, and checks
 * that the saved record and the payout stay consistent. A LevelEnd seeds the store, loads the
 * scene and decides the level; stepping the engine then brings up the two panels whose changes are
 * saved. The order matters: the store is installed and seeded before the scene loads, and a
 * failure is armed after win().
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <tuple>

#include "level/LevelManager.h"
#include "platform/core/PrefStore.h"
#include "platform/core/SceneLoader.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "profile/GameManager.h"
#include "support/FailingPrefStore.h"
#include "support/GameFixture.h"

namespace {

using testsupport::FailingPrefStore;

using engine::PrefStoreError;

// A first win of level 2 entered from the selection, paying 5 gold and 70 money, on a fresh launch.
class LevelEnd {
public:
    LevelEnd(int gold, int money, int skulls = 3) {
        testsupport::prepareHeadlessGame(engine);
        // The engine takes ownership, so a raw pointer is kept first for seeding, arming failures
        // and reading results. It is valid as long as the engine keeps this store.
        auto failing = std::make_unique<FailingPrefStore>();
        store = failing.get();
        engine.setPrefs(std::move(failing));
        GameManager::Instance().SessionStatus = 1;
        GameManager::Instance().CurrentLevel = 1;
        for (const auto& [key, value] : {std::pair{"EpisodLength", 1},
                                         {"CurrentLevelLength0", 2},
                                         {"0CurrentLevel", 1},
                                         {"CurrentLevelGold", 5},
                                         {"CurrentLevelMoney", 70},
                                         {"CompletedLevel", 1},
                                         {"SkullCounting0", skulls},
                                         {"gold", gold},
                                         {"money", money}})
            store->setInt(key, value);
        engine.loader().loadScene("scenes/rooftop.json");
        engine.stepFrames(1);
    }

    // Decides the level without playing it: no objectives left and 90 money already earned. The
    // panels and their writes follow as the engine steps.
    void win() {
        LevelManager& level = *LevelManager::_instance;
        level.Objectives = 0;
        store->setInt("EarnMoney", 90);
        level.OnLevelCheck();
    }

    std::tuple<int, int, int> record() {
        return {store->getInt("LevelStar01"), store->getInt("SkullCounting0"),
                store->getInt("CompletedLevel")};
    }
    std::tuple<int, int, int> payout() {
        return {store->getInt("gold"), store->getInt("money"), store->getInt("EarnMoney")};
    }

    engine::Engine engine;
    FailingPrefStore* store = nullptr;
};

// The stars come with the first panel (three writes), the payout with the second (three more).
TEST(LevelPayout, EachChangeOfTheLevelEndLandsWholeOrNotAtAll) {
    const std::tuple<int, int, int> recordBefore{0, 3, 1}, recordAfter{2, 5, 2};
    const std::tuple<int, int, int> paidBefore{100, 1000, 90};
    for (int failing = 1; failing <= 6; ++failing) {
        SCOPED_TRACE("write " + std::to_string(failing) + " fails");
        LevelEnd end(100, 1000);
        end.win();
        // Armed here, the count starts after the seeding and the EarnMoney write, so 1 to 3 hit
        // the record and 4 to 6 the payout, when the record has already landed.
        end.store->failWriteNumber(failing);
        EXPECT_THROW(end.engine.stepSeconds(3.2f), PrefStoreError);
        EXPECT_EQ(end.record(), failing <= 3 ? recordBefore : recordAfter);
        EXPECT_EQ(end.payout(), paidBefore);
    }
    LevelEnd end(100, 1000);
    end.win();
    end.engine.stepSeconds(3.2f);
    EXPECT_EQ(end.record(), recordAfter);
    // Gold is 100 + 5. Money is 1000 plus the 90 earned and the level's 70, and EarnMoney ends at
    // 90 + 70 = 160.
    EXPECT_EQ(end.payout(), std::make_tuple(105, 1160, 160));
}

TEST(LevelPayout, CurrenciesAndCountersStopAtTheLimitInsteadOfWrapping) {
    constexpr int kMax = std::numeric_limits<int>::max();
    // Gold has room for 2 of its 5, money for 100 of its 160, the skulls for 1 of their 2.
    LevelEnd end(kMax - 2, kMax - 100, kMax - 1);
    end.win();
    end.engine.stepSeconds(3.2f);
    EXPECT_EQ(end.payout(), std::make_tuple(kMax, kMax, 160));
    EXPECT_EQ(end.store->getInt("SkullCounting0"), kMax);
}

}  // namespace
