/*
 * Checks how a graphics quality is chosen by timing frames, using made-up frame times so that no
 * result depends on the machine. The probe is tested alone first: it starts at high, skips some
 * settling frames, times the rest and steps down until a level fits. The later tests put
 * QualityPick around it with a real engine and an in-memory preference store, and look at the
 * level drawn, the value stored and the line logged.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/QualityPick.h"
#include "app/QualityProbe.h"
#include "platform/core/Engine.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "profile/ProfileKeys.h"

namespace {

using engine::GraphicsQuality;
using Q = GraphicsQuality;

// Two frames settle each level, ten are timed.
const QualityProbe::Rules kQuick{1.0 / 60.0, 2, 0.0, 10, 0.0, 0.9};

// Milliseconds of the nth frame drawn at a level, counted from when that level began.
using FrameAt = std::function<double(GraphicsQuality, int)>;

// Gives a level the same time for each frame, whatever its position.
FrameAt flat(double high, double medium, double low) {
    return [=](GraphicsQuality q, int) { return q == Q::High ? high : q == Q::Medium ? medium : low; };
}

// Turns milliseconds into the seconds the probe takes. The frame number starts again at 0 whenever
// the probe has moved to another level. The cap of 10000 frames ends the loop for a probe that
// never finishes, which the caller's check on done then reports.
void feed(QualityProbe& probe, const FrameAt& frameAt) {
    GraphicsQuality level = probe.quality();
    int nth = 0;
    for (int frames = 0; !probe.done() && frames < 10000; ++frames) {
        if (probe.quality() != level) level = probe.quality(), nth = 0;
        probe.addFrame(frameAt(level, nth++) / 1000.0);
    }
}

// With kQuick a level takes 12 frames: 0 and 1 settle, 2 to 11 are timed. At the 0.9 percentile
// one 40 ms frame among ten is passed over, but with two the ninth in order is 40 ms and high is
// refused. The budget is about 16.7 ms, and the rows place the limit with its allowance between
// 17.9 and 18.6 ms.
TEST(QualityProbe, PicksTheHighestLevelWhoseFramesFitTheBudget) {
    struct Case {
        const char* what;
        FrameAt frameAt;
        GraphicsQuality pick;
        std::vector<GraphicsQuality> timed;
        double pickMs;
    } cases[] = {
        {"high fits", flat(9.8, 6, 4), Q::High, {Q::High}, 9.8},
        {"exactly the budget fits", flat(1000.0 / 60.0, 6, 4), Q::High, {Q::High}, 1000.0 / 60.0},
        {"a frame held to the refresh fits", flat(17.9, 6, 4), Q::High, {Q::High}, 17.9},
        {"past the allowance does not", flat(18.6, 6, 4), Q::Medium, {Q::High, Q::Medium}, 6},
        {"medium fits", flat(23.5, 14.2, 8), Q::Medium, {Q::High, Q::Medium}, 14.2},
        {"nothing fits: low stays", flat(50, 32, 20), Q::Low, {Q::High, Q::Medium, Q::Low}, 20},
        {"the settling frames are not timed",
         [](GraphicsQuality, int nth) { return nth < 2 ? 400.0 : 10.0; },
         Q::High,
         {Q::High},
         10},
        {"one slow frame in ten is within the percentile",
         [](GraphicsQuality q, int nth) { return q == Q::High && nth == 5 ? 40.0 : 10.0; },
         Q::High,
         {Q::High},
         10},
        {"two slow frames in ten are not",
         [](GraphicsQuality q, int nth) { return q == Q::High && (nth == 5 || nth == 9) ? 40.0 : 10.0; },
         Q::Medium,
         {Q::High, Q::Medium},
         10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QualityProbe probe(kQuick);
        EXPECT_EQ(probe.quality(), Q::High) << "timing starts at the default";
        feed(probe, c.frameAt);
        ASSERT_TRUE(probe.done());
        EXPECT_EQ(probe.quality(), c.pick);
        std::vector<GraphicsQuality> timed;
        for (const auto& m : probe.measured()) timed.push_back(m.quality);
        EXPECT_EQ(timed, c.timed);
        // The last level measured is the one picked, since timing stops at the first that fits or
        // at low.
        EXPECT_NEAR(probe.measured().back().frameSeconds * 1000.0, c.pickMs, 1e-9);
    }
}

TEST(QualityProbe, TimesALevelForEnoughFramesAndEnoughSeconds) {
    // At 10 ms a frame, one second takes a hundred frames though ten would do by count.
    QualityProbe probe({1.0 / 60.0, 3, 0.045, 10, 0.995, 0.9});
    // Settling needs five frames, because four reach only 0.040 s of the 0.045 asked. Timing then
    // needs a hundred, because 99 reach only 0.990 s of 0.995. Both limits fall halfway between
    // frames, so rounding in the sums cannot move the count.
    int frames = 0;
    while (!probe.done() && frames < 1000) probe.addFrame(0.010), ++frames;
    EXPECT_EQ(frames, 5 + 100) << "settling lasts both 3 frames and 0.045 s";

    // Here the first frame already passes the 0.1 s minimum, so the count of ten decides. The
    // budget of a whole second lets high fit, which ends the probe without a second level.
    QualityProbe byCount({1.0, 0, 0.0, 10, 0.1, 0.9});
    for (int i = 0; i < 9; ++i) byCount.addFrame(0.5);
    EXPECT_FALSE(byCount.done()) << "nine frames are too few however long they took";
    byCount.addFrame(0.5);
    EXPECT_TRUE(byCount.done());
}

TEST(QualityProbe, ARestartThrowsAwayTheFramesOfTheLevelBeingTimed) {
    QualityProbe probe(kQuick);
    // Two frames settle and nine are timed, one short of a verdict. If they survived the restart,
    // the next frame would complete the ten and high would be refused at 100 ms.
    for (int i = 0; i < 11; ++i) probe.addFrame(0.100);
    probe.restart();
    EXPECT_EQ(probe.quality(), Q::High);
    feed(probe, flat(5, 5, 5));
    EXPECT_EQ(probe.quality(), Q::High);
    EXPECT_NEAR(probe.measured().back().frameSeconds, 0.005, 1e-12);

    probe.addFrame(0.5);
    EXPECT_EQ(probe.measured().size(), 1u) << "a finished probe takes no more frames";
}

class QualityPickTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.setPrefs(std::make_unique<engine::MemoryPrefStore>());
        // One scene in the build order is enough for a load by index 0.
        engine.scenes().setBuildOrder({{"Level", "scenes/level.json"}});
    }

    engine::Engine engine;
};

TEST_F(QualityPickTest, StoresAndLogsThePickAndDrawsEachLevelItTimes) {
    QualityPick pick(engine, kQuick);
    std::vector<GraphicsQuality> drawn;
    while (!pick.done() && drawn.size() < 1000) {
        // The level is noted before frameDone, which may change it, so the list holds what each
        // frame was drawn at.
        drawn.push_back(engine.graphicsQuality());
        pick.frameDone(engine.graphicsQuality() == Q::High ? 0.030 : 0.0102);
    }
    ASSERT_TRUE(pick.done());
    EXPECT_EQ(drawn.front(), Q::High);
    EXPECT_EQ(drawn.back(), Q::Medium) << "the frames after high did not fit are drawn at medium";
    EXPECT_EQ(engine.graphicsQuality(), Q::Medium);
    // The fallback of -1 tells a missing value from a stored 0, which means low.
    EXPECT_EQ(engine.prefs().getInt(QualityPick::kProfileKey, -1), 1);
    EXPECT_EQ(QualityPick::stored(engine.prefs()), Q::Medium);
    EXPECT_EQ(engine.log().lines(),
              std::vector<std::string>{"Graphics: quality medium picked, frames 10.2 ms (high 30.0 ms)"});

    // A different value is planted in the store, so a late write by the finished pick would show
    // as 1 again.
    engine.prefs().setInt(QualityPick::kProfileKey, 2);
    pick.frameDone(0.5);
    EXPECT_EQ(engine.graphicsQuality(), Q::Medium) << "a finished pick changes nothing";
    EXPECT_EQ(engine.prefs().getInt(QualityPick::kProfileKey), 2);
}

// The choice arrives after one frame, as a settings menu would make it, in both the engine and the
// store. Timing all three levels would take 36 frames, so 50 are enough to expose a pick that
// carried on and overwrote it.
TEST_F(QualityPickTest, ALevelThePlayerChoosesDuringThePickStands) {
    QualityPick pick(engine, kQuick);
    pick.frameDone(0.030);
    engine.setGraphicsQuality(Q::Low);
    engine.prefs().setInt(QualityPick::kProfileKey, 0);
    for (int i = 0; i < 50; ++i) pick.frameDone(0.030);
    EXPECT_TRUE(pick.done());
    EXPECT_EQ(engine.graphicsQuality(), Q::Low);
    EXPECT_EQ(engine.prefs().getInt(QualityPick::kProfileKey, -1), 0);
    EXPECT_TRUE(engine.log().lines().empty()) << "no pick is announced";
}

TEST_F(QualityPickTest, TheFramesOfALoadAndBeforeItAreNotTimed) {
    QualityPick pick(engine, kQuick);
    // These would settle and then leave three slow timed frames at high, which the load has to
    // discard.
    for (int i = 0; i < 5; ++i) pick.frameDone(0.100);
    // The test walks the load through its states by hand: requested, taken up, under way,
    // finished. A frame reported in any state before the last must count for nothing.
    engine.scenes().load(0);
    pick.frameDone(0.100);
    engine.scenes().takePending();
    engine.scenes().setLoading({"Level", "objects", 0.5f, false});
    pick.frameDone(0.400);
    pick.frameDone(0.400);
    engine.scenes().setLoading({"Level", "start", 1.0f, true});
    pick.frameDone(0.400);
    // The finishing 400 ms frame and the first of these settle, so only nine are timed here and
    // the eleventh short frame completes the ten. The logged 5.0 ms shows that no slow frame got
    // in.
    for (int i = 0; i < 10; ++i) pick.frameDone(0.005);
    EXPECT_FALSE(pick.done()) << "the load's last frame settles, then one more, then ten are timed";
    pick.frameDone(0.005);
    ASSERT_TRUE(pick.done());
    EXPECT_EQ(engine.log().lines(), std::vector<std::string>{"Graphics: quality high picked, frames 5.0 ms"});
}

// Only the integers 0 to 2 name a level. Anything else reads as nothing stored, including the
// number 3, -1 and the text "high", so a bad value is never turned into a nearby level.
TEST_F(QualityPickTest, OnlyAStoredLevelCounts) {
    struct Case {
        const char* what;
        std::function<void(engine::PrefStore&)> write;
        std::optional<GraphicsQuality> read;
    } cases[] = {
        {"nothing stored", [](engine::PrefStore&) {}, std::nullopt},
        {"low", [](engine::PrefStore& p) { p.setInt(QualityPick::kProfileKey, 0); }, Q::Low},
        {"medium", [](engine::PrefStore& p) { p.setInt(QualityPick::kProfileKey, 1); }, Q::Medium},
        {"high", [](engine::PrefStore& p) { p.setInt(QualityPick::kProfileKey, 2); }, Q::High},
        {"above high", [](engine::PrefStore& p) { p.setInt(QualityPick::kProfileKey, 3); }, std::nullopt},
        {"below low", [](engine::PrefStore& p) { p.setInt(QualityPick::kProfileKey, -1); }, std::nullopt},
        {"text", [](engine::PrefStore& p) { p.setString(QualityPick::kProfileKey, "high"); }, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new store for each case keeps one row's value from reaching the next.
        engine::MemoryPrefStore prefs;
        c.write(prefs);
        EXPECT_EQ(QualityPick::stored(prefs), c.read);
    }
    EXPECT_EQ(ProfileKeys::TypeOf(QualityPick::kProfileKey), engine::PrefValueType::Int)
        << "checked as an integer when a profile opens";
}

}  // namespace
