/*
 * Checks when the engine's scheduler runs delayed calls, repeating calls and coroutine sequences,
 * and also covers the seeded random source and the debug log. Scheduler tests queue work on a
 * component, step an engine by hand in frames of a chosen length, then compare a shared journal
 * with the exact entries expected. Frame 0 is the time before the first step. Because the journal
 * is compared whole, a missing, extra or misordered entry fails just as a late one does.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/DebugLog.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"

namespace engine {
namespace {

using Journal = std::vector<std::string>;

// Owns timed work; its sequences write "<what>@<frame>" so tests see when each part ran.
class Timer : public Component {
    SNIPER_COMPONENT(Timer)

    Task twoWaits(Journal& out, float first, float second) {
        // Runs inside startSequence itself, so this entry carries the frame on which the sequence
        // was started.
        out.push_back(stamp("begin"));
        co_await WaitSeconds{first};
        out.push_back(stamp("middle"));
        co_await WaitSeconds{second};
        out.push_back(stamp("end"));
    }

    // Waits after the last round too, so the coroutine stays pending for one more tick after its
    // final entry.
    Task zeroWaits(Journal& out, int rounds) {
        for (int i = 0; i < rounds; ++i) {
            out.push_back(stamp("round"));
            co_await WaitSeconds{0.0f};
        }
    }

    Task realWait(Journal& out, float seconds) {
        co_await WaitSeconds{seconds, Clock::Unscaled};
        out.push_back(stamp("real"));
    }

    // Keeps `held` alive in its frame until it ends or is dropped.
    Task holding(std::shared_ptr<int> held, Journal& out) {
        // The pointer is taken by value, so the coroutine frame owns a copy until it is destroyed.
        // `out` is only a reference, so the journal must outlive the sequence.
        co_await WaitSeconds{0.1f};
        out.push_back(stamp("held" + std::to_string(*held)));
    }

    std::string stamp(const std::string& what) const {
        return what + "@" + std::to_string(engine().time().frameCount());
    }
};

class SchedulerTest : public ::testing::Test {
protected:
    Timer& addTimer(const std::string& name) { return *engine.createObject(name).addComponent<Timer>(); }
    // Schedules a call that notes the frame it ran on.
    void noteAfter(Timer& timer, const std::string& what, float delay) {
        // `what` is copied because the caller's string may be gone when the call runs. Stamping
        // inside the call records the frame it runs on, not the one it was scheduled on.
        timer.invoke([this, &timer, what] { journal.push_back(timer.stamp(what)); }, delay);
    }
    void noteEvery(Timer& timer, const std::string& what, float delay, float period) {
        timer.invokeRepeating([this, &timer, what] { journal.push_back(timer.stamp(what)); }, delay, period);
    }

    // Declared before the engine and so destroyed after it, since work still held by the engine
    // refers to this journal.
    Journal journal;
    Engine engine;
};

struct DelayCase {
    float delay;
    float frameSeconds;
    float timeScale;
    // First frame whose scaled time reaches the delay: 0.25 s in frames of 0.1 s passes 0.1, 0.2
    // and 0.3, so 3.
    long expectedFrame;
};

// GoogleTest finds this by argument-dependent lookup to print a failing case, so it must stay in
// the namespace of DelayCase.
std::ostream& operator<<(std::ostream& out, const DelayCase& c) {
    return out << c.delay << " s delay, frames of " << c.frameSeconds << " s at scale " << c.timeScale;
}

class DelayTest : public SchedulerTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(DelayTest, CallFiresOnTheFrameItsDelayElapses) {
    const DelayCase c = GetParam();
    Timer& timer = addTimer("Timer");
    engine.time().setTimeScale(c.timeScale);
    noteAfter(timer, "fired", c.delay);

    // The five extra frames would expose a call that fired twice.
    engine.stepFrames(static_cast<int>(c.expectedFrame) + 5, c.frameSeconds);

    EXPECT_EQ(journal, (Journal{"fired@" + std::to_string(c.expectedFrame)}));
}

// A zero delay still waits for frame 1. At scale 0.5 a 0.1 s frame counts as 0.05 s, so 0.5 s
// takes 10 frames; at scale 4 it counts as 0.4 s, so 1 s is passed on frame 3. The last case asks
// for 2 s frames yet expects frame 3, which holds only if a long frame is cut to less than half a
// second.
INSTANTIATE_TEST_SUITE_P(Delays, DelayTest,
                         ::testing::Values(DelayCase{0.0f, 1.0f / 60, 1.0f, 1},
                                           DelayCase{1.0f, 1.0f / 60, 1.0f, 60},
                                           DelayCase{0.5f, 0.1f, 1.0f, 5}, DelayCase{0.25f, 0.1f, 1.0f, 3},
                                           DelayCase{1.0f, 0.02f, 1.0f, 50}, DelayCase{0.5f, 0.1f, 0.5f, 10},
                                           DelayCase{1.0f, 0.1f, 4.0f, 3}, DelayCase{1.0f, 2.0f, 1.0f, 3}));

// The clock is frozen at 0.1 s on frame 1, and 100 frames add nothing, so frame 102 brings it to
// 0.2 s and the first tick. On frame 104 the sequence's end, due at 0.35 s, must come before the
// tick due at 0.4 s.
TEST_F(SchedulerTest, TimeScaleZeroFreezesCallsRepeatsAndSequences) {
    Timer& timer = addTimer("Timer");
    noteAfter(timer, "once", 0.5f);
    noteEvery(timer, "tick", 0.2f, 0.2f);
    timer.startSequence(timer.twoWaits(journal, 0.3f, 0.05f));
    engine.step(0.1f);

    engine.time().setTimeScale(0.0f);
    engine.stepFrames(100, 0.1f);
    EXPECT_EQ(journal, (Journal{"begin@0"}));

    engine.time().setTimeScale(1.0f);
    engine.stepFrames(4, 0.1f);
    EXPECT_EQ(journal, (Journal{"begin@0", "tick@102", "middle@103", "end@104", "tick@104", "once@105"}));
}

// At scale 0 the scaled work holds while the unscaled runs; slow motion stretches only the scaled.
TEST_F(SchedulerTest, EachClockKeepsItsOwnTime) {
    Timer& timer = addTimer("Timer");
    noteAfter(timer, "scaled", 0.3f);
    timer.invoke([&] { journal.push_back(timer.stamp("unscaled")); }, 0.3f, Clock::Unscaled);
    timer.invokeRepeating([&] { journal.push_back(timer.stamp("every")); }, 0.2f, 0.2f, Clock::Unscaled);
    timer.startSequence(timer.realWait(journal, 0.5f));
    engine.time().setTimeScale(0.0f);

    engine.stepFrames(6, 0.1f);
    EXPECT_EQ(journal, (Journal{"every@2", "unscaled@3", "every@4", "real@5", "every@6"}));

    journal.clear();
    // Without this, "scaled" would still fire below, as the next 10 frames add 0.5 s to its clock,
    // and "every" would go on repeating.
    timer.cancelInvoke();
    engine.time().setTimeScale(0.5f);
    noteAfter(timer, "slow", 0.1f);
    timer.invoke([&] { journal.push_back(timer.stamp("fast")); }, 0.1f, Clock::Unscaled);
    engine.stepFrames(10, 0.1f);
    EXPECT_EQ(journal, (Journal{"fast@7", "slow@8"})) << "cancel drops the calls of both clocks";
}

TEST_F(SchedulerTest, UnscaledWorkOfADestroyedComponentNeverRuns) {
    Timer& timer = addTimer("Timer");
    timer.invoke([&] { journal.push_back("unscaled"); }, 0.1f, Clock::Unscaled);
    timer.startSequence(timer.realWait(journal, 0.1f));
    engine.step(0.05f);

    engine.destroy(timer.gameObject());
    engine.stepFrames(5, 0.1f);

    EXPECT_TRUE(journal.empty());
    // An empty journal alone could not tell dropped work from work still queued.
    EXPECT_EQ(engine.scheduler().pending(), 0u);
}

TEST_F(SchedulerTest, RepeatingCallKeepsItsPeriod) {
    Timer& timer = addTimer("Timer");
    noteEvery(timer, "tick", 0.5f, 0.25f);

    // 0.5 s is 10 frames and 0.25 s is 5, so the seventh tick falls on frame 40 and the next, on
    // 45, lies past the end. Rounding in the summed frame times must not shift a tick.
    engine.stepFrames(42, 0.05f);

    EXPECT_EQ(journal,
              (Journal{"tick@10", "tick@15", "tick@20", "tick@25", "tick@30", "tick@35", "tick@40"}));
}

TEST_F(SchedulerTest, CancelInvokeStopsOnlyThatComponentsCalls) {
    Timer& cancelled = addTimer("Cancelled");
    Timer& other = addTimer("Other");
    noteAfter(cancelled, "lost", 0.2f);
    noteEvery(cancelled, "lostRepeat", 0.1f, 0.1f);
    cancelled.startSequence(cancelled.twoWaits(journal, 0.1f, 0.1f));
    noteAfter(other, "other", 0.25f);
    engine.step(0.1f);

    // Leaves the sequence running, which still ends on frame 2, and does not bar new calls: one
    // made now, at 0.1 s, with a 0.25 s delay is due at 0.35 s and runs on frame 4.
    cancelled.cancelInvoke();
    noteAfter(cancelled, "later", 0.25f);
    engine.stepFrames(4, 0.1f);

    EXPECT_EQ(journal, (Journal{"begin@0", "lostRepeat@1", "middle@1", "end@2", "other@3", "later@4"}));
}

TEST_F(SchedulerTest, WorkOfADestroyedComponentNeverRuns) {
    Timer& byComponent = addTimer("ByComponent");
    Timer& byObject = addTimer("ByObject");
    auto held = std::make_shared<int>(7);
    for (Timer* timer : {&byComponent, &byObject}) {
        noteAfter(*timer, "call", 0.2f);
        noteEvery(*timer, "repeat", 0.2f, 0.1f);
        timer->startSequence(timer->twoWaits(journal, 0.2f, 0.1f));
        timer->startSequence(timer->holding(held, journal));
    }
    engine.step(0.05f);

    engine.destroy(byComponent);
    engine.destroy(byObject.gameObject());
    // Still in memory until the frame ends, so a stale pointer can still ask for work.
    noteAfter(byComponent, "late call", 0.0f);
    // Not even the part before the first wait may run here, or a third "begin" would appear.
    byComponent.startSequence(byComponent.twoWaits(journal, 0.0f, 0.0f));
    engine.stepFrames(10, 0.1f);

    EXPECT_EQ(journal, (Journal{"begin@0", "begin@0"}));
    EXPECT_EQ(held.use_count(), 1) << "a dropped sequence must free its frame";
    EXPECT_EQ(engine.scheduler().pending(), 0u);
}

TEST_F(SchedulerTest, RepeatingCallCanEndItself) {
    Timer& cancelling = addTimer("Cancelling");
    Timer& destroying = addTimer("Destroying");
    int cancels = 0;
    int destroys = 0;
    cancelling.invokeRepeating(
        [&] {
            // The cancel comes from inside the running call and must stop that very repeat; ten
            // frames would otherwise give ten calls.
            if (++cancels == 3) cancelling.cancelInvoke();
        },
        0.1f, 0.1f);
    destroying.invokeRepeating(
        [&] {
            if (++destroys == 2) engine.destroy(destroying);
        },
        0.1f, 0.1f);

    engine.stepFrames(10, 0.1f);

    EXPECT_EQ(cancels, 3);
    EXPECT_EQ(destroys, 2);
}

TEST_F(SchedulerTest, SequenceRunsToItsFirstWaitAtOnceThenAfterEachWait) {
    Timer& timer = addTimer("Timer");
    engine.step(0.05f);

    timer.startSequence(timer.twoWaits(journal, 0.5f, 0.25f));
    EXPECT_EQ(journal, (Journal{"begin@1"}));

    engine.stepFrames(20, 0.05f);
    EXPECT_EQ(journal, (Journal{"begin@1", "middle@11", "end@16"}));
}

TEST_F(SchedulerTest, ZeroWaitResumesOnTheNextTickNotTheSameOne) {
    Timer& timer = addTimer("Timer");
    timer.startSequence(timer.zeroWaits(journal, 4));
    // Started from inside a tick, the first zero wait must also skip to the next tick.
    timer.invoke([&] { timer.startSequence(timer.zeroWaits(journal, 2)); }, 0.0f);

    engine.stepFrames(5, 0.05f);

    // The first sequence writes on frames 0 to 3. The second starts on frame 1 and writes again on
    // 2; if its zero wait ended within the same tick, both its rounds would read 1.
    EXPECT_EQ(journal, (Journal{"round@0", "round@1", "round@1", "round@2", "round@2", "round@3"}));
}

TEST_F(SchedulerTest, LongDelaysAndFrameJumpsPastTheWheelKeepDueOrder) {
    Timer& timer = addTimer("Timer");
    Timer& cancelled = addTimer("Cancelled");
    // The delays are not in due order, so running calls in the order they were added would fail.
    // Names are hundredths of a second: 17 s becomes "1700".
    for (const float delay : {65.0f, 0.5f, 40.0f, 17.0f, 29.0f, 16.01f, 33.0f})
        noteAfter(timer, std::to_string(static_cast<int>(delay * 100.0f)), delay);
    noteAfter(cancelled, "lost", 50.0f);
    cancelled.cancelInvoke();
    // Each frame moves the scaled clock 30 s, more than the wheel spans.
    engine.time().setTimeScale(100.0f);

    // The clock reads 30, 60 and 90 s after three frames, so four calls fall due together on frame
    // 1, two on frame 2 and the 65 s one on frame 3.
    engine.stepFrames(4, 0.3f);

    EXPECT_EQ(journal, (Journal{"50@1", "1601@1", "1700@1", "2900@1", "3300@2", "4000@2", "6500@3"}));
    EXPECT_EQ(engine.scheduler().pending(), 0u);
}

TEST(RandomTest, SameSeedGivesSameSequence) {
    // Mixes the three kinds of draw, so equal results need each kind to advance the generator
    // alike in both runs.
    auto draws = [](Random& random) {
        std::vector<float> out;
        for (int i = 0; i < 50; ++i) {
            out.push_back(random.value());
            out.push_back(static_cast<float>(random.range(-5, 5)));
            out.push_back(random.range(10.0f, 20.0f));
        }
        return out;
    };
    Random first(1234);
    Random second(1234);
    Random other(4321);
    const std::vector<float> sequence = draws(first);

    EXPECT_EQ(draws(second), sequence);
    EXPECT_NE(draws(other), sequence);
    first.seed(1234);
    EXPECT_EQ(draws(first), sequence);
}

TEST(RandomTest, RangesStayInBounds) {
    Random random(99);
    bool sawLow = false;
    bool sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        // The whole-number range leaves out its upper end, giving 3, 4 or 5, while the float range
        // below may reach its end.
        const int n = random.range(3, 6);
        ASSERT_GE(n, 3);
        ASSERT_LT(n, 6);
        sawLow = sawLow || n == 3;
        sawHigh = sawHigh || n == 5;
        const float v = random.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
        const float f = random.range(-2.0f, 2.0f);
        ASSERT_GE(f, -2.0f);
        ASSERT_LE(f, 2.0f);
    }
    EXPECT_TRUE(sawLow && sawHigh);
    // An empty or reversed range returns its first argument.
    EXPECT_EQ(random.range(4, 4), 4);
    EXPECT_EQ(random.range(4, 1), 4);
    EXPECT_EQ(random.range(2.5f, 2.5f), 2.5f);
}

TEST(DebugLogTest, RecordsLinesInOrderAndKeepsTheLatest) {
    DebugLog log;
    log.write("scene Level loaded");
    log.write("player spawned");
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"scene Level loaded", "player spawned"}));
    EXPECT_TRUE(log.contains("Level"));
    EXPECT_FALSE(log.contains("enemy"));

    for (int i = 0; i < 20000; ++i) log.write("line " + std::to_string(i));
    // Only an upper limit is checked, so the log may drop old lines in batches as long as the
    // newest stays.
    EXPECT_LE(log.lines().size(), 10000u);
    EXPECT_EQ(log.lines().back(), "line 19999");
    EXPECT_FALSE(log.contains("player spawned"));

    log.clear();
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace engine
