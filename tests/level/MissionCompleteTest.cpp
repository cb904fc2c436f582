/*
 * Checks the timeline of the reward screen: stars pop first, then gold is counted up, then money,
 * with sounds along the way. SetUp builds the screen's objects in code, a test calls play, and run
 * then steps the engine in small frames while recording when each label value, star and one-shot
 * sound first appears. The records are compared with expected times, measured from the moment
 * SetUp ended. Changes are noticed only inside run, so a test that needs times must let run do the
 * stepping.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "level/MissionComplete.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "support/GameFixture.h"

namespace {

using engine::AudioEvent;

constexpr float kFrame = 0.005f;
// One and a half frames: a change is noticed only at the end of a frame, and the float steps add a
// little drift.
constexpr double kSlack = 0.0075;

// A reward screen built in code, with a recorder of when each visible change happened.
class MissionCompleteTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::GameObject& root = engine.createObject("Reward");
        root.addComponent<engine::AudioSource>();
        screen = root.addComponent<MissionComplete>();
        screen->mainCamra = &engine.createObject("MainCamera");
        screen->Fxcamra = &engine.createObject("FxCamera");
        screen->CanvasBg = &engine.createObject("Backdrop");
        // The labels start as "9" so that the first-frame test can tell that they were emptied.
        screen->GoldText = label("GoldText", "9");
        screen->MoneyText = label("MoneyText", "9");
        for (int i = 0; i < 3; ++i) {
            screen->starFX.push_back(&engine.createObject("Star" + std::to_string(i)));
            screen->EarnProperties.push_back(&engine.createObject("Earn" + std::to_string(i)));
        }
        screen->impactSound = std::make_shared<engine::AudioClip>("impact", std::vector<float>{0.0f});
        screen->CountingSound = std::make_shared<engine::AudioClip>("count", std::vector<float>{0.0f});
        // Both delays are whole numbers of frames, 20 for gold and 10 for money, so ticks do not
        // drift against the frame grid.
        screen->counterTimeDealayForGold = 0.1f;
        screen->counterTimeDealayForMoney = 0.05f;
        engine.stepFrames(1);
        // Taken after the first frame, so now() is zero when a test calls play right after SetUp.
        start = engine.time().time();
    }

    engine::Text* label(const std::string& name, const std::string& text) {
        auto* t = engine.createObject(name).addComponent<engine::Text>();
        t->text = text;
        return t;
    }

    double now() { return engine.time().time() - start; }

    // Steps in small frames, noting the first moment of every new label value, star and sound.
    void run(float seconds) {
        // Starting at the current event count leaves out sounds logged before this run; the index
        // then moves forward so that no event is recorded twice.
        std::size_t seenEvents = engine.service<engine::AudioSystem>().events().size();
        for (int frame = 0; frame < static_cast<int>(seconds / kFrame); ++frame) {
            engine.step(kFrame);
            for (std::size_t i = 0; i < screen->starFX.size(); ++i)
                if (screen->starFX[i]->activeSelf() && !starShown.count(i)) starShown[i] = now();
            note(screen->GoldText->text, goldShown, goldValues);
            note(screen->MoneyText->text, moneyShown, moneyValues);
            const auto& events = engine.service<engine::AudioSystem>().events();
            for (; seenEvents < events.size(); ++seenEvents)
                if (events[seenEvents].kind == AudioEvent::Kind::PlayOneShot)
                    sounds[events[seenEvents].clip].push_back(now());
        }
    }
    void note(const std::string& text, std::map<std::string, double>& shown,
              std::vector<std::string>& values) {
        // Only the first time of a value is kept, so the vectors list distinct values in order of
        // appearance. An empty label counts as nothing shown.
        if (text.empty() || shown.count(text)) return;
        shown[text] = now();
        values.push_back(text);
    }

    static void expectTimes(const std::vector<double>& actual, const std::vector<double>& expected) {
        // The size check is fatal because the loop indexes both vectors. It leaves only this
        // helper, so the calling test goes on to its next check.
        ASSERT_EQ(actual.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(actual[i], expected[i], kSlack) << "entry " << i;
    }

    // A stored 1 means sound off; it has to be set before play for the whole display to be silent.
    void soundOff() { engine.prefs().setInt("PlayerState", 1); }

    MissionComplete* screen = nullptr;
    double start = 0.0;
    std::map<std::size_t, double> starShown;
    std::map<std::string, double> goldShown, moneyShown;
    std::vector<std::string> goldValues, moneyValues;
    std::map<std::string, std::vector<double>> sounds;
};

TEST_F(MissionCompleteTest, FirstFrameHidesTheRewardDisplay) {
    for (const auto& hidden :
         {screen->mainCamra, screen->Fxcamra, screen->CanvasBg, screen->starFX[2], screen->EarnProperties[0]})
        EXPECT_FALSE(hidden->activeSelf()) << hidden->name();
    EXPECT_FALSE(screen->GoldText->gameObject().activeSelf());
    EXPECT_EQ(screen->GoldText->text, "");
    EXPECT_EQ(screen->MoneyText->text, "");
    EXPECT_EQ(MissionComplete::missionComplete.get(), screen);

    engine::GameObject& second = engine.createObject("Second");
    second.addComponent<engine::AudioSource>();
    second.addComponent<MissionComplete>();
    // No frame runs after the second component is added, so this covers the moment of adding it.
    EXPECT_EQ(MissionComplete::missionComplete.get(), screen) << "the first instance stays registered";
}

TEST_F(MissionCompleteTest, PlayPopsStarsThenCountsGoldThenMoneyOnTime) {
    screen->play(3, 120);
    EXPECT_TRUE(screen->mainCamra->activeSelf());
    EXPECT_TRUE(screen->Fxcamra->activeSelf());
    EXPECT_TRUE(screen->CanvasBg->activeSelf());
    run(9.0f);

    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(starShown[i], 1.0 + static_cast<double>(i), kSlack) << "star " << i;
        EXPECT_TRUE(screen->EarnProperties[i]->activeSelf());
    }
    expectTimes(sounds["impact"], {1.0, 2.0, 3.0});

    EXPECT_EQ(goldValues, (std::vector<std::string>{"1", "2", "3"}));
    // The first gold value comes 1.5 s after the last star, the next ones 0.1 s apart as set in
    // SetUp.
    expectTimes({goldShown["1"], goldShown["2"], goldShown["3"]}, {4.5, 4.6, 4.7});

    // Money rises in fives, so 120 takes 120 / 5 = 24 values.
    ASSERT_EQ(moneyValues.size(), 24u);
    for (std::size_t i = 0; i < moneyValues.size(); ++i)
        EXPECT_EQ(moneyValues[i], std::to_string(5 * (i + 1)));
    EXPECT_NEAR(moneyShown["5"], 5.7, kSlack) << "money starts one second after the last gold";
    // Step n falls at 5.7 + (n - 1) * 0.05, so the last is at 6.85 s and the ticks on steps 7, 13
    // and 19 are at 6.0, 6.3 and 6.6 s. Both closing beeps come 0.2 s after the last value: 4.7
    // gives 4.9 and 6.85 gives 7.05.
    EXPECT_NEAR(moneyShown["120"], 5.7 + 23 * 0.05, kSlack);

    // Gold ticks, the gold beep, money ticks on steps 7, 13 and 19, the money beep.
    expectTimes(sounds["count"], {4.5, 4.6, 4.7, 4.9, 6.0, 6.3, 6.6, 7.05});
    EXPECT_TRUE(screen->GoldText->gameObject().activeSelf());
    EXPECT_TRUE(screen->MoneyText->gameObject().activeSelf());
}

TEST_F(MissionCompleteTest, MoneyOffTheFiveGridOvershootsWithoutAClosingBeep) {
    // 128 is not a multiple of five: the count passes 125 and ends on 130, which is 130 / 5 = 26
    // values.
    screen->play(1, 128);
    run(10.0f);

    EXPECT_EQ(screen->MoneyText->text, "130");
    EXPECT_EQ(moneyValues.size(), 26u);
    // One gold tick and its beep, then money ticks on steps 7, 13, 19 and 25; no money beep.
    const double firstMoney = moneyShown["5"];
    // Money ticks are measured from the first money value, so step 7 is six intervals, or 0.3 s,
    // after it.
    expectTimes(sounds["count"], {4.5, 4.7, firstMoney + 6 * 0.05, firstMoney + 12 * 0.05,
                                  firstMoney + 18 * 0.05, firstMoney + 24 * 0.05});
}

TEST_F(MissionCompleteTest, SoundSwitchOffRunsTheDisplaySilently) {
    soundOff();
    screen->play(3, 120);
    run(9.0f);

    // The display must reach the same end values as with sound, so the switch may affect nothing
    // but the one-shots.
    EXPECT_EQ(starShown.size(), 3u);
    EXPECT_EQ(screen->GoldText->text, "3");
    EXPECT_EQ(screen->MoneyText->text, "120");
    EXPECT_TRUE(sounds.empty());
}

TEST_F(MissionCompleteTest, BoundPlayKeepsTheDefaultAmounts) {
    // At the SetUp delay of 0.1 s, 100 gold steps alone would take about 10 s; at 0.01 s both
    // counts fit into the 8 s run.
    screen->counterTimeDealayForGold = 0.01f;
    screen->counterTimeDealayForMoney = 0.01f;
    // Calling by name passes no amounts, so the defaults apply: 100 gold in ones gives 100 values,
    // 100 money in fives gives 20.
    ASSERT_TRUE(screen->callOperation("play"));
    run(8.0f);

    EXPECT_EQ(screen->GoldText->text, "100");
    EXPECT_EQ(screen->MoneyText->text, "100");
    EXPECT_EQ(goldValues.size(), 100u);
    EXPECT_EQ(moneyValues.size(), 20u);
}

}  // namespace
