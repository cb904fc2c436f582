/*
 * Plays a new player's first session in a stepped engine and checks what the hub shows afterwards.
 * The first test loads the first scene in the build order and lets a recorded input script drive
 * each frame until the player quits. The second opens the hub directly and answers its two
 * questions by hand, checking after each one whether the daily prize panel has appeared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuFixture.h"
#include "app/ScriptedInput.h"
#include "menus/MenuNotice.h"
#include "platform/ui/Text.h"

namespace {

const std::string kScript = std::string(SNIPER_TEST_ASSETS) + "/../tests/menus/first_run.input";

class FirstRunTest : public MenuFixture {};

// From the first scene of the build order on a fresh profile, through device input only.
TEST_F(FirstRunTest, ANewPlayerReachesTheHubAnswersItsQuestionsAndLeaves) {
    auto order = engine.scenes().buildOrder();
    // With this scene out of the build order, the showroom button has nothing to open and must
    // show the notice checked below.
    std::erase_if(order, [](const engine::SceneEntry& entry) { return entry.name == "5 - GunSelection"; });
    engine.scenes().setBuildOrder(order);
    engine.scenes().setStaged(true);
    engine.scenes().load(0);
    engine::ScriptedInput input(engine, engine::InputScript::load(kScript));
    bool noticed = false;
    // The limit of 30 unscaled seconds ends the loop if the script stalls, so a stuck replay fails
    // the checks instead of hanging.
    while (!input.finished() && !engine.quitRequested() && engine.time().unscaledTime() < 30.0f) {
        engine.step(kFrame);
        // The notice is looked up again on every frame because scenes change during the replay,
        // and the result is latched because the notice hides itself later.
        if (MenuNotice* notice = engine.findObjectsOfType<MenuNotice>().empty()
                                     ? nullptr
                                     : engine.findObjectsOfType<MenuNotice>().front())
            noticed = noticed || notice->showing();
    }
    EXPECT_FALSE(input.failed()) << input.failure();
    EXPECT_TRUE(engine.quitRequested()) << "the exit question's yes quits";
    EXPECT_EQ(openScene(), kHub);
    EXPECT_TRUE(noticed) << "the showroom button said its screen is not there yet";
    EXPECT_EQ(component<engine::Text>("Canvas/Player/Name").text, "Ann");
    EXPECT_FALSE(shown("Canvas/NamePanel"));
    EXPECT_FALSE(shown("Canvas/ConsentPanel"));
}

// The prize opens by itself once a run, but not over the questions a new player is answering.
TEST_F(FirstRunTest, TheDailyPrizeWaitsForTheFirstRunQuestionsToBeAnswered) {
    // This flag is static and outlives an engine, so a value left by an earlier test in the same
    // process is cleared first.
    DailyRewad::isRewarBoxActive = false;
    open(kHub);
    EXPECT_TRUE(shown("Canvas/ConsentPanel"));
    EXPECT_FALSE(shown("DailyRewards/Panel"));
    clickOn("Canvas/ConsentPanel/Dialog/Choices/First");
    engine.stepSeconds(0.5f);
    EXPECT_FALSE(shown("DailyRewards/Panel")) << "the name is still asked";
    clickOn("Canvas/NamePanel/Dialog/Entry");
    frame([](engine::InputRouter& in) { in.text("Ann"); });
    key("Return");
    engine.stepSeconds(0.5f);
    EXPECT_FALSE(shown("Canvas/NamePanel"));
    EXPECT_TRUE(shown("DailyRewards/Panel"));
}

}  // namespace
