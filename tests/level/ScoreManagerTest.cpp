/*
 * Checks how a kill is turned into points and how the totals and the kill notice are drawn.
 * AddScore takes a base value, a distance and a hit code; Score can be read straight after it, but
 * labels are read from what the Gui drew, so a frame must be stepped first. The screen size is
 * fixed in SetUp because the notice is placed relative to it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/LevelManager.h"
#include "level/ScoreManager.h"
#include "platform/core/Engine.h"
#include "platform/ui/Gui.h"
#include "support/GameFixture.h"

namespace {

class ScoreManagerTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine.service<engine::Gui>().setScreenSize(1280, 720);
        score = engine.createObject("Score").addComponent<ScoreManager>();
        engine.stepFrames(1);
    }

    // Tests index this list by draw order: total first, best distance second, and the notice third
    // while it is up.
    const std::vector<engine::Gui::DrawnLabel>& labels() { return engine.service<engine::Gui>().drawn(); }
    // The notice is recognised by its line break, which the two read-outs lack. An empty result
    // means that no notice was drawn.
    std::string notice() {
        for (const auto& label : labels())
            if (label.text.find('\n') != std::string::npos) return label.text;
        return "";
    }

    ScoreManager* score = nullptr;
};

TEST_F(ScoreManagerTest, PointsGrowWithDistanceInStrictSteps) {
    struct Case {
        int value;
        float distance;
        int points;
    };
    // The table fits value * (1 + whole tens of distance) * factor, where the factor is 1 up to
    // 500, then 2, 5 above 1000 and 10 above 1500. A limit belongs to the lower band: 500 gives 10
    // * 51 = 510, while 500.5 gives 10 * 51 * 2 = 1020.
    const Case cases[] = {
        {10, 9.9f, 10},       {10, 250.0f, 260},    {10, 500.0f, 510},   {10, 500.5f, 1020},
        {10, 600.0f, 1220},   {10, 1000.0f, 2020},  {10, 1000.5f, 5050}, {10, 1500.0f, 7550},
        {10, 1500.5f, 15100}, {10, 1600.0f, 16100}, {25, 9.9f, 25},      {0, 800.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " at " << c.distance);
        // Score keeps adding up over the loop, so each case is judged by its difference.
        const int before = score->Score;
        score->AddScore(c.value, c.distance, 0);
        EXPECT_EQ(score->Score - before, c.points);
    }
}

TEST_F(ScoreManagerTest, FirstFrameStartsFromZero) {
    auto* fresh = engine.createObject("Fresh").addComponent<ScoreManager>();
    // Values set before the first frame are overwritten by it, so a starting score cannot be given
    // this way.
    fresh->Score = 99;
    fresh->BestDistance = 42.0f;
    engine.stepFrames(1);
    EXPECT_EQ(fresh->Score, 0);
    EXPECT_EQ(fresh->BestDistance, 0.0f);
}

TEST_F(ScoreManagerTest, DrawsReadOutAndCentredNotice) {
    engine.stepFrames(1);
    ASSERT_EQ(labels().size(), 2u) << "no notice before the first kill";
    EXPECT_EQ(labels()[0].text, "SCORE 0");

    // The distance is cut, not rounded, so 600.7 reads as 600; the points are 10 * 61 * 2 = 1220.
    score->AddScore(10, 600.7f, 1);
    engine.stepFrames(1);
    ASSERT_EQ(labels().size(), 3u);

    const auto& total = labels()[0];
    EXPECT_EQ(total.text, "SCORE 1220");
    EXPECT_EQ(total.rect.x, 20.0f);
    EXPECT_EQ(total.rect.y, 20.0f);
    EXPECT_EQ(total.rect.width, 300.0f);
    EXPECT_EQ(total.rect.height, 40.0f);
    EXPECT_EQ(total.style.fontSize, 35);
    EXPECT_EQ(total.style.textColor, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(total.style.alignment, engine::TextAnchor::MiddleLeft);

    const auto& best = labels()[1];
    EXPECT_EQ(best.text, "BEST 600 M.");
    EXPECT_EQ(best.rect.y, 60.0f);
    EXPECT_EQ(best.style.fontSize, 20);
    EXPECT_EQ(best.style.alignment, engine::TextAnchor::MiddleLeft);

    const auto& centre = labels()[2];
    EXPECT_EQ(centre.text, "Head shot 600 M.\n+1220");
    // Centring gives (1280 - 300) / 2 = 490 across and (720 - 100) / 2 = 310 down.
    EXPECT_EQ(centre.rect.x, 490.0f);
    EXPECT_EQ(centre.rect.y, 310.0f);
    EXPECT_EQ(centre.rect.width, 300.0f);
    EXPECT_EQ(centre.rect.height, 100.0f);
    EXPECT_EQ(centre.style.fontSize, 35);
    EXPECT_EQ(centre.style.alignment, engine::TextAnchor::MiddleCenter);
}

TEST_F(ScoreManagerTest, HitTypeTextsAndUnknownCodeKeepsTheLastOne) {
    // The order matters: 5 and -1 follow 4 and so keep its text, and the closing 2 shows that a
    // known code takes over again.
    const std::pair<int, std::string> cases[] = {{0, "Body shot"}, {1, "Head shot"}, {2, "Arm shot"},
                                                 {3, "Leg shot"},  {4, "Ass shot"},  {5, "Ass shot"},
                                                 {-1, "Ass shot"}, {2, "Arm shot"}};
    for (const auto& [code, text] : cases) {
        score->AddScore(1, 5.0f, code);
        engine.stepFrames(1);
        EXPECT_EQ(notice(), text + " 5 M.\n+1") << "code " << code;
    }
}

TEST_F(ScoreManagerTest, NewKillReplacesNoticeAndRestartsItsThreeSeconds) {
    score->AddScore(10, 700.0f, 0);
    engine.stepSeconds(1.0f);
    score->AddScore(10, 300.0f, 3);
    // This is 2.9 s after the second kill. Had the first kill's three seconds still counted, the
    // notice would have gone 2 s after the second.
    engine.stepSeconds(2.9f);
    EXPECT_EQ(notice(), "Leg shot 300 M.\n+310") << "3.9 s after the first kill the second is shown";
    EXPECT_EQ(labels()[1].text, "BEST 700 M.") << "a shorter kill leaves the best distance";
    engine.stepSeconds(0.2f);
    EXPECT_EQ(notice(), "");
    EXPECT_EQ(labels().size(), 2u);
}

TEST_F(ScoreManagerTest, NamedSkinBecomesCurrentAndCarriesTheStyle) {
    // The odd size marks the skin in use before the named one, so the last check can tell whether
    // the overlay's styling reached it.
    engine.service<engine::Gui>().skin().label.fontSize = 11;
    score->skin = "ScoreSkin";
    engine.stepFrames(1);
    EXPECT_EQ(engine.service<engine::Gui>().skin().label.fontSize, 20) << "the overlay's skin stays current";
    engine.service<engine::Gui>().useSkin("");
    EXPECT_EQ(engine.service<engine::Gui>().skin().label.fontSize, 11) << "the default skin is not restyled";
}

}  // namespace
