/*
 * Plays the hub's two timed bonuses, the daily chest and the prize wheel, against a clock that
 * moves only when a test changes it. A press on either gate stores a stamp and the gate then
 * waits. The chest pays at once, while the wheel's gate grants a spin, the spin turns into a
 * pending prize, and claiming the prize pays it. Each of these steps is kept in the profile, so
 * the tests also damage the stored values, end a run in the middle of a spin and make single
 * writes fail. Most actions go through drawn buttons; direct calls check that an operation refuses
 * by itself what its button would block.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "MenuFixture.h"
#include "menus/DailyBouns.h"
#include "menus/DailySpin.h"
#include "menus/DailySpinMain.h"
#include "menus/MainMenu.h"
#include "platform/core/PrefStore.h"
#include "platform/packages/DeviceServices.h"
#include "platform/packages/RewardClaims.h"
#include "platform/prefs/SqlitePrefStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "profile/ProfileKeys.h"
#include "support/FailingPrefStore.h"
#include "support/TempDir.h"

namespace {

using engine::RewardClaims;

constexpr std::uint64_t kSecond = RewardClaims::kTicksPerSecond;
// Noon of day 739000 since the start of year 1, local time: the chest's table gives entry 3 that day.
constexpr std::uint64_t kNoon = 739000ull * RewardClaims::kTicksPerDay + 12 * 3600 * kSecond;
// The strip's x before a spin. A spin slides it towards lower values, and a refused spin must
// leave it here.
constexpr float kStripRest = -115.0f;

const char* const kChest = "Canvas/ChestButton";
const char* const kSpinEntry = "Canvas/SpinButton";
const char* const kWheel = "Canvas/Wheel";
const char* const kStrip = "Canvas/Wheel/Card/Window/Strip";

// The hub of a player who has answered the first-run questions and rated the game, on a clock the test
// sets.
class BonusTest : public MenuFixture {
protected:
    // The base set-up comes first because answerFirstRun writes to the profile of the engine it
    // prepares.
    void SetUp() override {
        MenuFixture::SetUp();
        answerFirstRun();
    }

    // The rating question, asked on the fourth visit, is kept for the tenth.
    void answerFirstRun() {
        prefs().setInt("FirstTime", 1);
        prefs().setInt("savedFirstRun", 1);
        prefs().setInt("RATING_RESPONSE", 1);
    }

    // The clock is set before the scene loads, so the gates see the test's time from their first
    // frame. The lambda reads now through this, so changing now later moves the clock without
    // setting it again.
    void openHub() {
        engine.service<engine::DeviceServices>().setClock([this] { return now; });
        open(kHub);
    }

    // Gold comes first and money second, in the order the expected tuples use.
    std::tuple<int, int> wallet() { return {prefs().getInt("gold"), prefs().getInt("money")}; }
    bool live(const std::string& button) { return component<engine::Button>(button).interactable; }
    std::string label(const std::string& path) { return component<engine::Text>(path).text; }
    float stripX() { return component<engine::RectTransform>(kStrip).anchoredPosition.x; }

    // The amount on the strip's card drawn under the pointer's tip.
    std::string prizeUnderPointer() {
        const glm::vec2 screen{1280.0f, 720.0f};
        const auto pointer = engine::Canvas::drawnRect(engine, object("Canvas/Wheel/Card/Pointer"), screen);
        if (!pointer) return "no pointer";
        // The tip is taken as the middle of the pointer's drawn rectangle, and only the horizontal
        // position is compared with the cards.
        const float tip = pointer->x + pointer->width / 2;
        // The strip holds cycles and each cycle holds cards, so the search goes two levels down.
        // Cards that are not drawn are passed over, and the first card whose span contains the tip
        // gives the answer.
        for (engine::GameObject* cycle : object(kStrip).children())
            for (engine::GameObject* card : cycle->children()) {
                const auto drawn = engine::Canvas::drawnRect(engine, *card, screen);
                if (drawn && drawn->x <= tip && tip <= drawn->x + drawn->width)
                    return testsupport::objectAt(*card, "Amount").getComponent<engine::Text>()->text;
            }
        return "nothing";
    }

public:
    // Public because the lambdas in the table of EachGrantLandsWholeOrNotAtAll reach these through
    // a BonusTest reference, which protected access would not allow from a derived test class.
    DailyBouns& chest() { return component<DailyBouns>("Menu"); }
    DailySpinMain& spinEntry() { return component<DailySpinMain>("Menu"); }
    DailySpin& wheel() { return component<DailySpin>(kWheel); }

protected:
    // From the hub's wheel button to the prize panel, by clicks.
    void spinByClicks() {
        clickOn(kSpinEntry);
        clickOn("Canvas/Wheel/Card/SpinButton");
        // The panel comes after the slide and a further delay, so both are waited out, with a
        // tenth of a second to spare for frame rounding.
        engine.stepSeconds(DailySpin::kSpinSeconds + DailySpin::kPanelDelaySeconds + 0.1f);
    }

    std::uint64_t now = kNoon;
};

TEST_F(BonusTest, EachGateWeighsItsStampAgainstTheLocalClock) {
    struct Case {
        const char* name;
        const char* gate;
        // The stamp as stored; null stores the press that many seconds before now (negative: after it).
        const char* stamp;
        double secondsAgo;
        float msToWait;
        bool ready;
        const char* countdown;  // while waiting
        float left;             // the wheel's seconds left while waiting
    };
    // A press 40 s ago with a wait of 100000 ms leaves 60 s, shown as 1 minute. The display
    // rounds, so 59.6 s reads the same. Exactly 100 s ago leaves 0 and still waits; one
    // millisecond more opens the gate. Stamps that are not plain digits within 64 bits count as
    // never pressed. The chest and the wheel space their units differently, and both texts end in
    // a blank.
    const Case cases[] = {
        {"never pressed", kChest, "", 0, 100000, true, nullptr, 0},
        {"not a number", kChest, "12ab", 0, 100000, true, nullptr, 0},
        {"signed", kSpinEntry, "-5", 0, 100000, true, nullptr, 0},
        {"leading space", kChest, " 7", 0, 100000, true, nullptr, 0},
        {"past 64 bits", kSpinEntry, "99999999999999999999999", 0, 100000, true, nullptr, 0},
        {"pressed 40 s ago", kChest, nullptr, 40, 100000, false, "0h 01m 00s ", 0},
        {"59.6 s left reads as a minute", kSpinEntry, nullptr, 40.4, 100000, false, "0 h 01 m 00 s ", 59.6f},
        {"no time left is still waiting", kChest, nullptr, 100, 100000, false, "0h 00m 00s ", 0},
        {"a millisecond past the wait", kSpinEntry, nullptr, 100.001, 100000, true, nullptr, 0},
        {"the wheel's units", kSpinEntry, nullptr, 2, 2400000, false, "0 h 39 m 58 s ", 2398},
        {"stamped an hour ahead waits from now", kChest, nullptr, -3600, 100000, false, "0h 01m 40s ", 0},
        {"the wheel's stamp ahead", kSpinEntry, nullptr, -3600, 2400000, false, "0 h 40 m 00 s ", 2400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The new store drops what the last row left, including the first-run answers, which
        // therefore have to be written again before the hub opens.
        engine.setPrefs(std::make_unique<engine::MemoryPrefStore>());
        answerFirstRun();
        // This compares pointers, not text. It works because the rows name the gate through the
        // same constants.
        const bool isChest = c.gate == kChest;
        const std::string key = isChest ? DailyBouns::kStampKey : DailySpinMain::kStampKey;
        // Rounded to whole ticks, since a value such as 100.001 has no exact binary form and a
        // plain cast could lose a tick. The result is signed because some rows stamp the future.
        const auto ago = static_cast<std::int64_t>(std::llround(c.secondsAgo * static_cast<double>(kSecond)));
        // For a negative ago the cast wraps round, and unsigned subtraction wraps back: with -3600
        // s the stamp lands 3600 s after now.
        const std::uint64_t pressed = now - static_cast<std::uint64_t>(ago);
        prefs().setString(key, c.stamp ? c.stamp : std::to_string(pressed));
        openHub();
        // The wait can be changed only after the scene has loaded, since the components belong to
        // it. The two frames that follow let the gate and its label take up the new value.
        if (isChest)
            chest().msToWait = c.msToWait;
        else
            spinEntry().msToWait = c.msToWait;
        engine.stepFrames(2);

        EXPECT_EQ(live(c.gate), c.ready);
        EXPECT_EQ(shown(std::string(c.gate) + "/Ready"), c.ready);
        if (c.countdown) {
            EXPECT_EQ(label(std::string(c.gate) + "/TimerBox/Timer"), c.countdown);
        }
        // A stamp in the future, as left by a clock that was set back, is rewritten to now.
        // Otherwise the row stamped an hour ahead would wait 3700 s and not its own 100 s.
        if (c.secondsAgo < 0) {
            EXPECT_EQ(prefs().getString(key), std::to_string(now)) << "moved to now";
        }
        // Only the wheel's entry exposes secondsLeft. It is below zero when ready, because zero
        // still means waiting.
        if (isChest) continue;
        if (c.ready)
            EXPECT_LT(spinEntry().secondsLeft, 0.0f);
        else
            EXPECT_FLOAT_EQ(spinEntry().secondsLeft, c.left);
    }
}

// The chest's table is the scene's; the day since year 1 picks its entry, so a new day pays the next one.
TEST_F(BonusTest, TheChestPaysTheDaysPrizeWithItsStampAndThenWaitsADay) {
    openHub();
    ASSERT_TRUE(live(kChest));
    clickOn(kChest);
    EXPECT_EQ(wallet(), std::make_tuple(0, 1500));
    EXPECT_EQ(prefs().getString(DailyBouns::kStampKey), std::to_string(now));
    EXPECT_TRUE(shown("Canvas/BonusPanel"));
    EXPECT_EQ(label("Canvas/BonusPanel/Card/Amount"), "1500 money");
    EXPECT_EQ(label("Canvas/CurrencyBar/Money"), "1500") << "the labels follow the prize";

    clickOn("Canvas/BonusPanel/Card/ClaimButton");
    engine.stepSeconds(0.3f);
    EXPECT_FALSE(shown("Canvas/BonusPanel"));
    EXPECT_EQ(wallet(), std::make_tuple(0, 1500)) << "the claim button only closes what was paid";
    EXPECT_FALSE(live(kChest));
    EXPECT_FALSE(shown("Canvas/ChestButton/Ready"));
    EXPECT_EQ(label("Canvas/ChestButton/TimerBox/Timer"), "24h 00m 00s ");
    // Called directly, since the button is not live: the operation has to check the wait itself.
    chest().BounusClick();
    EXPECT_EQ(wallet(), std::make_tuple(0, 1500)) << "a press while it waits pays nothing";

    // Exactly 24 hours would leave zero seconds, which still counts as waiting, so one second is
    // added. The step also moves the date to day 739001, whose entry is 5 gold.
    now += 24 * 3600 * kSecond + kSecond;
    engine.stepFrames(2);
    ASSERT_TRUE(live(kChest));
    clickOn(kChest);
    EXPECT_EQ(wallet(), std::make_tuple(5, 1500)) << "the next day's entry";
}

// Each round a fresh hub: the strip starts at rest, slides past the prize and settles on it, and the
// prize panel comes after the strip stops.
TEST_F(BonusTest, FourSpinsFromAFreshProfileGoRoundTheCycleAndEachPaysWhatItDrew) {
    struct Round {
        const char* panel;
        const char* amount;
        float stop;
        int gold, money, spin;
    };
    // Neighbouring prizes lie 170 apart, so the stops run -2325, -2495, -2665 and then back to the
    // first. Gold and money are running totals: 1 gold, then 750 money, then 2 more gold for 3,
    // then 1 more for 4. The spin count goes 1, 2, 3 and then 1 again, because a stored 3 starts
    // the cycle over.
    const Round rounds[] = {{"Gold1", "1 gold", -2325, 1, 0, 1},
                            {"Money", "750 money", -2495, 1, 750, 2},
                            {"Gold2", "2 gold", -2665, 3, 750, 3},
                            {"Gold1", "1 gold", -2325, 4, 750, 1}};
    for (const Round& r : rounds) {
        SCOPED_TRACE(r.panel);
        openHub();
        ASSERT_TRUE(live(kSpinEntry));
        clickOn(kSpinEntry);
        ASSERT_TRUE(shown(kWheel));
        EXPECT_FLOAT_EQ(stripX(), kStripRest);
        clickOn("Canvas/Wheel/Card/SpinButton");
        EXPECT_EQ(prefs().getInt("spin"), r.spin) << "the cycle moves on as the strip starts";
        engine.stepSeconds(2.0f);
        // The strip moves towards lower x, so a value below the stop means it has gone past the
        // prize.
        EXPECT_LT(stripX(), r.stop) << "ease-out-back runs past the prize first";
        // The rest of the slide plus a tenth of a second, so the strip has stopped but the panel's
        // own delay has not yet run out.
        engine.stepSeconds(DailySpin::kSpinSeconds - 2.0f + 0.1f);
        EXPECT_FLOAT_EQ(stripX(), r.stop);
        EXPECT_EQ(prizeUnderPointer(), r.amount);
        EXPECT_FALSE(shown("Canvas/Wheel/Result"));
        engine.stepSeconds(DailySpin::kPanelDelaySeconds);
        ASSERT_TRUE(shown("Canvas/Wheel/Result"));
        for (const char* panel : {"Gold1", "Money", "Gold2"})
            EXPECT_EQ(shown(std::string("Canvas/Wheel/Result/") + panel), panel == std::string(r.panel));
        clickOn(std::string("Canvas/Wheel/Result/") + r.panel + "/ClaimButton");
        engine.stepSeconds(0.3f);
        EXPECT_FALSE(shown(kWheel));
        EXPECT_EQ(wallet(), std::make_tuple(r.gold, r.money));
        EXPECT_EQ(label("Canvas/CurrencyBar/Gold"), std::to_string(r.gold));
        EXPECT_FALSE(live(kSpinEntry)) << "the next spin waits for the timer";
        // Moves the clock past the wheel's wait, so that the entry button is live when the next
        // round checks it.
        now += 41 * 60 * kSecond;
    }
}

TEST_F(BonusTest, TheWheelSpinsOnlyAGrantedSpinAndPaysOnlyThePrizeItDrewOnce) {
    openHub();
    // Opening the panel from the menu goes round the entry button, so no spin is granted and the
    // wheel has nothing to spend.
    component<MainMenu>("Menu").Onpanal(&object(kWheel));
    engine.stepFrames(1);
    EXPECT_FALSE(live("Canvas/Wheel/Card/SpinButton"));
    // The disabled button is bypassed to show that SpinWheel refuses on its own: the count, the
    // pending prize and the strip all stay as they were.
    wheel().SpinWheel();
    EXPECT_EQ(prefs().getInt("spin"), 0);
    EXPECT_EQ(prefs().getInt(DailySpin::kPendingKey), 0);
    EXPECT_FLOAT_EQ(stripX(), kStripRest);
    EXPECT_TRUE(engine.log().contains("Spin wheel: no spin to spend"));
    component<MainMenu>("Menu").OffPanal(&object(kWheel));
    engine.stepSeconds(0.3f);

    // On a fresh profile the first draw is 1 gold, so the two claims that follow ask for prizes
    // that were not drawn.
    spinByClicks();
    wheel().Clam1Fuel();
    wheel().Claim2Gold();
    EXPECT_EQ(wallet(), std::make_tuple(0, 0)) << "not the prize drawn";
    wheel().Claim1Gold();
    // The first claim clears the pending prize, so the repeat finds nothing to pay.
    wheel().Claim1Gold();
    EXPECT_EQ(wallet(), std::make_tuple(1, 0));
    EXPECT_EQ(prefs().getInt(DailySpin::kPendingKey), 0);
    wheel().SpinWheel();
    EXPECT_EQ(prefs().getInt("spin"), 1) << "the granted spin was spent";
}

// A spin not yet spent keeps the wheel's button open without granting another or moving the stamp.
TEST_F(BonusTest, AGrantedSpinWaitsOnTheWheelAndTheButtonLeadsBackToIt) {
    openHub();
    clickOn(kSpinEntry);
    const std::string stamp = prefs().getString(DailySpinMain::kStampKey);
    clickOn("Canvas/Wheel/Card/CloseButton");
    engine.stepSeconds(0.3f);
    // One minute is well short of the wait, so only the unspent spin can be what keeps the button
    // live.
    now += 60 * kSecond;
    engine.stepFrames(2);
    ASSERT_TRUE(live(kSpinEntry));
    clickOn(kSpinEntry);
    EXPECT_EQ(prefs().getString(DailySpinMain::kStampKey), stamp);
    EXPECT_EQ(prefs().getInt(DailySpin::kGrantedKey), 1);
    EXPECT_TRUE(live("Canvas/Wheel/Card/SpinButton"));
}

TEST_F(BonusTest, ADamagedSpinCountStartsTheCycleOver) {
    struct Case {
        int stored, drawn;
    };
    // Only 0, 1 and 2 name a place in the cycle. Anything else, the 3 left by a full round
    // included, draws the first prize.
    for (const Case& c : {Case{-4, 0}, Case{3, 0}, Case{99, 0}, Case{1, 1}, Case{2, 2}}) {
        SCOPED_TRACE(c.stored);
        prefs().setInt("spin", c.stored);
        prefs().setInt(DailySpin::kGrantedKey, 1);
        openHub();
        component<MainMenu>("Menu").Onpanal(&object(kWheel));
        engine.stepFrames(1);
        wheel().SpinWheel();
        // The pending key holds the drawn index plus one, so that 0 can mean no prize is waiting:
        // drawing index 2 stores 3.
        EXPECT_EQ(prefs().getInt(DailySpin::kPendingKey), c.drawn + 1);
        EXPECT_EQ(prefs().getInt("spin"), c.drawn + 1);
        // The rows share one profile, so the prize is cleared here; otherwise the next hub would
        // open by offering it.
        prefs().setInt(DailySpin::kPendingKey, 0);
    }
}

// The game dies while the strip slides; the next start shows the prize again, after the day's reward,
// and pays it once.
TEST_F(BonusTest, APrizeLeftUnclaimedIsOfferedAgainAtTheNextStart) {
    testsupport::TempDir folder;
    const std::string file = (folder.path() / "profile.db").string();
    {
        // The first run lives in its own scope, so its engine and store are gone before the same
        // file is opened again.
        engine::Engine earlier;
        testsupport::prepareHeadlessGame(earlier);
        earlier.setPrefs(std::make_unique<engine::SqlitePrefStore>(file, &ProfileKeys::TypeOf));
        earlier.prefs().setInt("FirstTime", 1);
        earlier.prefs().setInt("savedFirstRun", 1);
        earlier.service<engine::DeviceServices>().setClock([this] { return now; });
        earlier.scenes().load(kHub);
        earlier.stepFrames(2);
        // Grants the spin without a click; the next calls open the panel and spend it. The prize
        // is saved as the spin starts, not when the strip stops, which is why it survives the end
        // of this run.
        testsupport::componentAt<DailySpinMain>(earlier, "Menu").BounusClick();
        testsupport::componentAt<MainMenu>(earlier, "Menu").Onpanal(&testsupport::objectAt(earlier, kWheel));
        earlier.stepFrames(1);
        testsupport::componentAt<DailySpin>(earlier, kWheel).SpinWheel();
        earlier.stepSeconds(1.0f);
    }
    // Class-wide state outlives an engine within one process. It is cleared so that the second
    // engine starts as a new run would.
    engine::ClassWideState::resetAll();
    engine.setPrefs(std::make_unique<engine::SqlitePrefStore>(file, &ProfileKeys::TypeOf));
    openHub();
    ASSERT_TRUE(shown("DailyRewards/Panel")) << "a new run opens with the day's reward";
    EXPECT_FALSE(shown(kWheel));
    clickOn("DailyRewards/Panel/Card/CloseButton");
    engine.stepFrames(1);
    ASSERT_TRUE(shown("Canvas/Wheel/Result/Gold1"));
    EXPECT_FALSE(live("Canvas/Wheel/Card/SpinButton"));
    clickOn("Canvas/Wheel/Result/Gold1/ClaimButton");
    engine.stepSeconds(0.3f);
    EXPECT_EQ(wallet(), std::make_tuple(1, 0));
    open(kHub);
    EXPECT_FALSE(shown(kWheel)) << "nothing is left to offer";
}

// Every write of each change fails in turn: the profile keeps all of it or none of it.
TEST_F(BonusTest, EachGrantLandsWholeOrNotAtAll) {
    struct Case {
        const char* name;
        // How many stored values the change writes. The last pass for each row checks that the
        // number is not too low.
        int writes;
        std::map<std::string, int> before;
        // A plain function pointer, so the lambdas capture nothing and get the fixture as their
        // argument.
        void (*act)(BonusTest&);
    };
    // A spin writes three values: the grant it spends, the prize it leaves pending and the cycle
    // count. The claim row starts with 2 pending, which is index 1, the money that Clam1Fuel pays.
    const Case cases[] = {
        {"chest", 2, {}, [](BonusTest& t) { t.chest().BounusClick(); }},
        {"spin grant", 2, {}, [](BonusTest& t) { t.spinEntry().BounusClick(); }},
        {"spin", 3, {{DailySpin::kGrantedKey, 1}}, [](BonusTest& t) { t.wheel().SpinWheel(); }},
        {"claim", 2, {{DailySpin::kPendingKey, 2}}, [](BonusTest& t) { t.wheel().Clam1Fuel(); }},
    };
    const auto snapshot = [this] {
        std::map<std::string, std::string> kept;
        for (const char* key : {"gold", "money", "spin", DailySpin::kGrantedKey, DailySpin::kPendingKey})
            kept[key] = std::to_string(prefs().getInt(key));
        for (const char* key : {DailyBouns::kStampKey, DailySpinMain::kStampKey})
            kept[key] = prefs().getString(key);
        return kept;
    };
    for (const Case& c : cases) {
        // Runs one past the count. On that last pass the armed failure is never reached, so the
        // change must go through; an uncounted extra write would throw there.
        for (int failing = 1; failing <= c.writes + 1; ++failing) {
            SCOPED_TRACE(std::string(c.name) + ", write " + std::to_string(failing) + " fails");
            auto owned = std::make_unique<testsupport::FailingPrefStore>();
            // Kept because the engine takes over the pointer on the next line, while the test
            // still has to arm the failure later.
            testsupport::FailingPrefStore& store = *owned;
            engine.setPrefs(std::move(owned));
            answerFirstRun();
            for (const auto& [key, value] : c.before) prefs().setInt(key, value);
            openHub();
            component<MainMenu>("Menu").Onpanal(&object(kWheel));
            engine.stepFrames(1);
            // Taken after the hub and the panel have opened, so that anything their start writes
            // is already part of the state compared.
            const auto before = snapshot();
            // Armed last, so that the writes made while setting up cannot use up the failure.
            store.failWriteNumber(failing);
            if (failing > c.writes) {
                c.act(*this);
                EXPECT_NE(snapshot(), before) << "the change makes no more writes than counted";
            } else {
                EXPECT_THROW(c.act(*this), engine::PrefStoreError);
                EXPECT_EQ(snapshot(), before);
            }
        }
    }
}

}  // namespace
