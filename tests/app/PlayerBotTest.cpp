/*
 * Plays whole levels without a window and checks how they end, with a bot at the mouse, with no
 * input, and with clicks on the on-screen controls. The fixture loads a scene and steps the engine
 * at a fixed 60 frames a second until the game records a result. Results are then read from shared
 * state: the game status, the hit points left on the opponents and the gold in the player's
 * preferences. The control test feeds the input router through the engine's poll hook, so a press
 * has to find its way to a button or to the gun.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/PlayerBot.h"
#include "app/ScriptedInput.h"
#include "combat/DamageManager.h"
#include "platform/packages/ShooterInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/Gui.h"
#include "platform/ui/InputRouter.h"
#include "profile/GameManager.h"
#include "profile/PlayerPrefManager.h"
#include "support/DrawnControl.h"
#include "support/GameFixture.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Level {
    const char* name;
    const char* scene;
    int opponents;
};
const Level kLevels[] = {{"Rooftop", "Kill 2 Gangster On RoofTop", 2},
                         {"Street", "Save Woman Before Get Killed", 3}};

// Whole levels played headless, with the input entering where the window's does.
class PlayerBotTest : public GameFixture {
protected:
    // The seed and the screen size are set before the load, so the level's first frame already
    // runs with them.
    void open(const std::string& scene, std::uint32_t seed = 1) {
        engine.random().seed(seed);
        engine.service<engine::Gui>().setScreenSize(1280, 720);
        engine.scenes().load(scene);
        engine.step(kFrame);
    }
    // Both loops run on unscaled time, so a slowed or stopped game clock cannot stretch the wait.
    // At 60 frames a second a limit of 120 seconds is about 7200 steps. Running out of time raises
    // no failure here: the status stays empty, and the caller's comparison with "Win" or "Loose"
    // reports it.
    void playUntilTheEnd(float maxSeconds) {
        while (GameManager::Instance().GameStatus.empty() && engine.time().unscaledTime() < maxSeconds)
            engine.step(kFrame);
        // Both result stages, however slow the last kill's camera makes the clock.
        const double end = engine.time().unscaledTime() + 20.0;
        while (!shown("Canvas/CompleteButtons") && !shown("Canvas/FailedButtons") &&
               engine.time().unscaledTime() < end)
            engine.step(kFrame);
    }
    // Bodies under other tags that also carry a DamageManager are left out, so the count concerns
    // only those the player has to kill.
    int livingOpponents() {
        int living = 0;
        for (DamageManager* body : engine.findObjectsOfType<DamageManager>())
            if ((body->gameObject().tag() == "Enemy" || body->gameObject().tag() == "Zombie") && body->hp > 0)
                ++living;
        return living;
    }
};

// The tuple's order, level then seed, has to match the order of the generators given to Combine
// below.
class EachLevel : public PlayerBotTest,
                  public ::testing::WithParamInterface<std::tuple<Level, std::uint32_t>> {};

TEST_P(EachLevel, TheBotWinsWithTheMouseAtHumanLimits) {
    const auto& [level, seed] = GetParam();
    open(level.scene, seed);
    PlayerBot bot(engine);
    playUntilTheEnd(120.0f);
    // Without sway a steady shot would need no held breath, and the breath count below would say
    // little.
    for (engine::ShooterInput* rig : engine.findObjectsOfType<engine::ShooterInput>())
        EXPECT_GT(rig->gun->swayDegrees, 0.0f) << "the starting gun sways";
    EXPECT_EQ(GameManager::Instance().GameStatus, "Win");
    EXPECT_EQ(livingOpponents(), 0);
    EXPECT_GE(bot.shotsFired(), level.opponents);
    EXPECT_GE(bot.breathsHeld(), level.opponents) << "each scoped kill was steadied by a held breath";
    // The extra 1 is slack for rounding in a rate computed in floats.
    EXPECT_LE(bot.fastestCountsPerSecond(), 3000.0f + 1.0f);
    EXPECT_EQ(PlayerPrefManager::GetGold(), 10) << "the win was paid";
}

// No bot is made, so the level has to reach its own defeat within the limit. A level that merely
// stalled would leave the status empty and fail the first check.
TEST_P(EachLevel, DoingNothingLoses) {
    const auto& [level, seed] = GetParam();
    open(level.scene, seed);
    playUntilTheEnd(200.0f);
    EXPECT_EQ(GameManager::Instance().GameStatus, "Loose");
    EXPECT_EQ(PlayerPrefManager::GetGold(), 0);
}

// Two levels with two seeds give four parameter sets, and each runs both tests above. The suffix,
// such as RooftopSeed1, uses the short name because test names may not hold the spaces found in
// the scene names.
INSTANTIATE_TEST_SUITE_P(LevelsAndSeeds, EachLevel,
                         ::testing::Combine(::testing::ValuesIn(kLevels), ::testing::Values(1u, 7u)),
                         [](const auto& param) {
                             return std::string(std::get<0>(param.param).name) + "Seed" +
                                    std::to_string(std::get<1>(param.param));
                         });

// The cross-hair rests on a gangster; every control of the level is then
// clicked where it is drawn, and what it opened is closed by its own button.
// With Alt held the cursor is free and the clicks reach the controls; without
// it, the same click is a shot.
TEST_F(PlayerBotTest, ClickingTheOnScreenControlsWhileAimedAtATargetKillsNobody) {
    open("Kill 2 Gangster On RoofTop");
    {
        // The script lives only inside this block, so it is gone before the clicks install their
        // own poll hook.
        engine::ScriptedInput aim(engine,
                                  engine::InputScript::parse("aim Levels/Level1/Gangster1/Hips/Torso", "t"));
        engine.stepFrames(3);
        ASSERT_FALSE(aim.failed()) << aim.failure();
    }
    // Press and release arrive within one polled frame, then the hook is cleared so that the
    // following half second does not repeat the click. The hook refers to a local variable, which
    // is another reason to clear it before returning. A failed ASSERT leaves only this lambda, and
    // the loop goes on to the next control.
    const auto click = [&](const std::string& path) {
        const auto drawn = testsupport::drawnCentre(engine, object(path), {1280.0f, 720.0f});
        ASSERT_TRUE(drawn.has_value()) << path << " is not drawn";
        const glm::vec2 centre = *drawn;
        engine.hooks().pollInput = [&] {
            // The movement is target minus cursor: from (640, 360) to (1200, 60) it is (560,
            // -300).
            engine.service<engine::InputRouter>().mouseMotion(
                centre - engine.service<engine::InputRouter>().cursor(), centre);
            engine.service<engine::InputRouter>().mouseButton(engine::MouseButton::Left, true, centre);
            engine.service<engine::InputRouter>().mouseButton(engine::MouseButton::Left, false, centre);
        };
        engine.step(kFrame);
        engine.hooks().pollInput = nullptr;
        engine.stepSeconds(0.5f, kFrame);
    };
    engine.service<engine::InputRouter>().key("Left Alt", true);
    // Each control is paired with the button that undoes it. Zoom undoes itself, and an empty path
    // means there is nothing to close.
    const std::pair<std::string, std::string> controls[] = {
        {"Canvas/InputPanel/PauseButton", "Canvas/PausePanel/ResumeButton"},
        {"Canvas/InputPanel/InstructionButton", "Canvas/Instructions/CloseButton"},
        {"Canvas/InputPanel/ZoomButton", "Canvas/InputPanel/ZoomButton"},
        {"Canvas/InputPanel/ReloadButton", ""},
    };
    for (const auto& [control, undo] : controls) {
        click(control);
        EXPECT_EQ(livingOpponents(), 2) << "clicking " << control << " shot someone";
        if (!undo.empty()) click(undo);
        EXPECT_EQ(livingOpponents(), 2) << "clicking " << undo << " shot someone";
    }
    // The closing shot needs a running clock, so a pause left open has to show up here first.
    EXPECT_FALSE(shown("Canvas/PausePanel"));
    EXPECT_GT(engine.time().timeScale(), 0.0f);
    engine.service<engine::InputRouter>().key("Left Alt", false);
    engine.stepFrames(2);
    ASSERT_TRUE(engine.service<engine::InputRouter>().captured());
    // The click is sent at the cursor's present position with no movement, so the aim stays where
    // it was.
    engine.hooks().pollInput = [&] {
        engine.service<engine::InputRouter>().mouseButton(engine::MouseButton::Left, true,
                                                          engine.service<engine::InputRouter>().cursor());
        engine.service<engine::InputRouter>().mouseButton(engine::MouseButton::Left, false,
                                                          engine.service<engine::InputRouter>().cursor());
    };
    engine.step(kFrame);
    engine.hooks().pollInput = nullptr;
    engine.stepFrames(3);
    EXPECT_LT(livingOpponents(), 2) << "the same click on the same spot without Alt is a shot that lands";
}

}  // namespace
