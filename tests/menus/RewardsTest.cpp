/*
 * Checks that daily and timed prizes are due at the right moment, paid once, and stored completely
 * or not at all. RewardStage holds both reward components with their game-side listeners on one
 * object, a clock the test moves and a store that can refuse a write. Tests set the clock or the
 * stored stamp, call Claim or ready, and compare the wallet, the stamp and the next day. The stage
 * has already played its first frame when a test gets it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>

#include "menus/DailyRewad.h"
#include "menus/IntegrationTimedRewards.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/PrefStore.h"
#include "platform/packages/DailyRewards.h"
#include "platform/packages/DeviceServices.h"
#include "platform/packages/RewardClaims.h"
#include "platform/packages/TimedRewards.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "profile/Data.h"
#include "support/FailingPrefStore.h"
#include "support/GameFixture.h"

namespace {

using testsupport::FailingPrefStore;

using engine::RewardClaims;

// Times are in ticks, so hours can be added to the clock directly.
constexpr std::uint64_t kHour = 3600ull * RewardClaims::kTicksPerSecond;
// Noon of some day, local time.
constexpr std::uint64_t kNoon = 739000ull * RewardClaims::kTicksPerDay + 12 * kHour;

// A holder with the daily prizes 5 gold, 50 money and 0 (a prize of nothing), and a timed prize of 20 gold
// every hour, on a clock the test sets.
class RewardStage {
public:
    // The clock callback reads `now` through this object, so changing the field moves the time the
    // engine sees at once. The stage must therefore stay where it was built.
    RewardStage() {
        testsupport::prepareHeadlessGame(engine);
        auto failing = std::make_unique<FailingPrefStore>();
        // The raw pointer is taken before the store moves into the engine, which owns it from then
        // on.
        store = failing.get();
        engine.setPrefs(std::move(failing));
        engine.service<engine::DeviceServices>().setClock([this] { return now; });
        // The holder is held back until release(), so its components have their records, panel and
        // listeners before they first run.
        engine::GameObject& holder = engine.createHeld("DailyRewards");
        engine::GameObject& panel = engine.createObject("Panel", &holder);
        daily = holder.addComponent<engine::DailyRewards>();
        daily->records = {{"gold", 5, {}}, {"", 50, {}}, {"money", 0, {}}};
        daily->canvas = &panel;
        timed = holder.addComponent<engine::TimedRewards>();
        timed->rewards = {{{"gold", 20, {}}, 3600.0f}};
        holder.addComponent<DailyRewad>();
        holder.addComponent<IntegrationTimedRewards>();
        engine.release(holder);
        engine.stepFrames(1);
    }
    std::tuple<int, int> wallet() const { return {store->getInt("gold"), store->getInt("money")}; }

    engine::Engine engine;
    FailingPrefStore* store = nullptr;
    engine::DailyRewards* daily = nullptr;
    engine::TimedRewards* timed = nullptr;
    std::uint64_t now = kNoon;
};

TEST(Rewards, AStampDecidesWhenAPrizeIsDueWhateverTheClockSays) {
    struct Case {
        const char* name;
        std::string stamp;
        std::uint64_t now;
        bool dailyDue, timedDue;
    };
    const std::string noon = std::to_string(kNoon);
    // An hourly prize is due at exactly one hour and not at half of one; the daily one needs the
    // next day. A stamp ahead of the clock makes both wait. Text that is not a plain number
    // fitting 64 bits counts as never claimed, so a damaged stamp cannot lock a prize away.
    const Case cases[] = {
        {"never claimed", "", kNoon, true, true},
        {"an hour ago", noon, kNoon + kHour, false, true},
        {"half an hour ago", noon, kNoon + kHour / 2, false, false},
        {"yesterday", noon, kNoon + 24 * kHour, true, true},
        {"clock moved back a day", noon, kNoon - 24 * kHour, false, false},
        {"stamp in the future", std::to_string(kNoon + 1000 * kHour), kNoon, false, false},
        {"malformed stamp", "12ab", kNoon, true, true},
        {"signed stamp", "-5", kNoon, true, true},
        {"stamp past 64 bits", "99999999999999999999999", kNoon, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RewardStage stage;
        stage.store->setString(engine::DailyRewards::kLastClaimKey, c.stamp);
        // Timed prizes keep one stamp each, under the key with the prize's index added; the daily
        // prizes share a single stamp.
        stage.store->setString(std::string(engine::TimedRewards::kLastClaimKey) + "0", c.stamp);
        stage.now = c.now;
        EXPECT_EQ(stage.daily->ready(), c.dailyDue);
        EXPECT_EQ(stage.timed->ready(0), c.timedDue);
        // Asking whether a prize is due must not rewrite the stamp, even one that is malformed or
        // in the future.
        EXPECT_EQ(stage.store->getString(engine::DailyRewards::kLastClaimKey), c.stamp) << "never moved";
    }
}

TEST(Rewards, APrizeIsPaidOnceAndTheDaysGoInTurn) {
    RewardStage stage;
    int updates = 0;
    Data::SubscribeOnUpdateValue([&] { ++updates; });
    stage.daily->Claim();
    stage.daily->Claim();
    EXPECT_EQ(stage.wallet(), std::make_tuple(5, 0)) << "the second claim of a day pays nothing";
    // The clock goes from noon back two days, then forward 49 hours to one o'clock on the first
    // day. Both claims fall no later than the day already claimed, so the purse stays at 5 gold.
    stage.now -= 48 * kHour;
    stage.daily->Claim();
    stage.now += 48 * kHour + kHour;
    stage.daily->Claim();
    EXPECT_EQ(stage.wallet(), std::make_tuple(5, 0)) << "putting the clock back and forth again pays nothing";
    stage.now += 24 * kHour;
    stage.daily->Claim();
    EXPECT_EQ(stage.wallet(), std::make_tuple(5, 50)) << "day 2 names no unit and pays its 50 as money";
    stage.now += 24 * kHour;
    stage.daily->Claim();
    EXPECT_EQ(stage.wallet(), std::make_tuple(5, 50)) << "a prize of nothing is not paid";
    EXPECT_EQ(stage.daily->nextDay(), 3) << "nor claimed: it stays due";
    // Two updates for five successful or refused claims after the first: the 5 gold and the 50
    // money. Refused claims and the empty prize announce nothing.
    EXPECT_EQ(updates, 2);
    EXPECT_TRUE(DailyRewad::isRewarBoxActive);

    stage.timed->Claim(0);
    stage.timed->Claim(0);
    // There is one timed prize, so index 7 is out of range: it is logged and ignored, and the
    // purse grows by a single 20.
    stage.timed->Claim(7);
    EXPECT_EQ(stage.wallet(), std::make_tuple(25, 50));
    EXPECT_TRUE(stage.engine.log().contains("Timed reward 7: nothing is due"));
    // Part seconds round up before the split: 3599.2 becomes 3600 and shows a full hour, and 59.6
    // becomes 60 and carries into the minutes. A prize that is not due yet thus never shows zero.
    EXPECT_EQ(engine::TimedRewards::timeLeft(3599.2), "1h 00m 00s");
    EXPECT_EQ(engine::TimedRewards::timeLeft(59.6), "0h 01m 00s");
}

TEST(Rewards, TheClaimedTimedPrizeIsLoggedByUnitThenAmount) {
    RewardStage stage;
    stage.timed->Claim(0);
    const auto& lines = stage.engine.log().lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "gold");
    EXPECT_EQ(lines.back(), "20");
    // The listener does the logging and not the payment, so switching it off silences the log
    // while the purse still goes from 20 to 40.
    stage.engine.find("DailyRewards")->getComponent<IntegrationTimedRewards>()->setEnabled(false);
    stage.now += 2 * kHour;
    const std::size_t before = lines.size();
    stage.timed->Claim(0);
    EXPECT_EQ(stage.wallet(), std::make_tuple(40, 0)) << "paid all the same";
    EXPECT_EQ(lines.size(), before) << "nobody listening, nothing logged";
}

// The credit, the stamp and the next day: a failure at any of them leaves the profile as it was.
TEST(Rewards, EachClaimLandsWholeOrNotAtAll) {
    for (int failing = 1; failing <= 3; ++failing) {
        SCOPED_TRACE("write " + std::to_string(failing) + " fails");
        RewardStage stage;
        // Armed once the stage is running, so the failure falls within the claim. For write 3 the
        // credit and the stamp have already gone through and must be undone.
        stage.store->failWriteNumber(failing);
        EXPECT_THROW(stage.daily->Claim(), engine::PrefStoreError);
        EXPECT_EQ(stage.wallet(), std::make_tuple(0, 0));
        EXPECT_FALSE(stage.store->hasKey(engine::DailyRewards::kLastClaimKey));
        EXPECT_EQ(stage.daily->nextDay(), 1);
        EXPECT_TRUE(stage.daily->ready());
    }
}

TEST(Rewards, APrizeNobodyPaysIsNotClaimed) {
    RewardStage stage;
    // Taken away after the stage has started. Without a payer a claim must leave its stamp
    // unwritten, or the prize would be used up for nothing.
    RewardClaims::setPayer(nullptr);
    stage.daily->Claim();
    stage.timed->Claim(0);
    EXPECT_EQ(stage.wallet(), std::make_tuple(0, 0));
    EXPECT_TRUE(stage.daily->ready());
    EXPECT_TRUE(stage.timed->ready(0));
}

TEST(Rewards, ASecondHolderRemovesItselfAndThePanelOpensOncePerRun) {
    RewardStage stage;
    EXPECT_TRUE(stage.engine.find("DailyRewards/Panel")) << "the first run of the panel opens it";
    engine::GameObject& copy = stage.engine.createHeld("Copy");
    engine::GameObject& panel = stage.engine.createObject("Panel", &copy);
    // The copy is a complete holder with its own record and panel. It has to go because another
    // one is already registered in `instence`, which must still point to the first.
    auto* rewards = copy.addComponent<engine::DailyRewards>();
    rewards->records = {{"gold", 1, {}}};
    rewards->canvas = &panel;
    copy.addComponent<DailyRewad>();
    stage.engine.release(copy);
    stage.engine.stepFrames(1);
    EXPECT_EQ(stage.engine.find("Copy"), nullptr);
    EXPECT_EQ(DailyRewad::instence.get(), stage.engine.find("DailyRewards")->getComponent<DailyRewad>());
}

}  // namespace
