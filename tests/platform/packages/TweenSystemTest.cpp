/*
 * Drives TweenSystem directly from code, without scenes: a test creates objects, starts tweens
 * through the service, steps the engine to a clock time and compares the values with ones worked
 * out by hand. Completions are counted by a Counter on an object named Listener, which the fixture
 * creates and counted() binds to. Time is read from the unscaled clock, which goes on when the
 * time scale is 0.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/packages/TweenSystem.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/CallCounter.h"

namespace engine {
namespace {

using testsupport::Counter;

// A quarter is exact in binary, so summed frames hit times such as 0.5 or 2.0 without rounding and
// the tests can compare clock times for equality. Keep sample times on multiples of it.
constexpr float kFrame = 0.25f;

glm::quat turn(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }

class TweenSystemTest : public ::testing::Test {
protected:
    // The engine owns the counter; the fixture only keeps a pointer to it, and resets its count
    // where one test runs several cases.
    TweenSystemTest() { counter = engine.createObject("Listener").addComponent<Counter>(); }

    TweenSystem& tweens() { return engine.service<TweenSystem>(); }
    // Runs frames of a quarter second until the clock reads `seconds`.
    void until(double seconds) {
        while (engine.time().unscaledTime() + 1e-9 < seconds) engine.step(kFrame);
    }
    // Takes and returns the options by value, so a caller can bind the counter first and then set
    // ease, loop or delay on the result.
    TweenOptions counted(TweenOptions options = {}) {
        options.then(counter->gameObject(), "Counter", "Count");
        return options;
    }
    float x(const GameObject& object) const { return object.transform().localPosition.x; }

    Engine engine;
    Counter* counter = nullptr;
};

TEST_F(TweenSystemTest, AMoveFollowsItsCurveAndCallsItsBindingOnceAtTheEnd) {
    GameObject& box = engine.createObject("Box");
    // Completion is watched twice, through the named binding and through a listener in code, since
    // both hang on the same options.
    TweenOptions options = counted();
    options.ease = Ease::InQuad;
    int listened = 0;
    options.onComplete.addListener([&] { ++listened; });
    const TweenId id = tweens().moveTo(box, {4, 0, 0}, 1.0f, Space::Local, std::move(options));

    // InQuad squares the progress: half the time gives 0.25 of the way, and 0.25 of 4 is 1.
    until(0.5);
    EXPECT_FLOAT_EQ(x(box), 1.0f);
    EXPECT_TRUE(tweens().playing(id));
    EXPECT_EQ(counter->calls, 0);
    until(1.0);
    EXPECT_FLOAT_EQ(x(box), 4.0f);
    // Two seconds past the end, to catch a second call.
    until(3.0);
    EXPECT_EQ(counter->calls, 1);
    EXPECT_EQ(listened, 1);
    EXPECT_FALSE(tweens().playing(id));
}

struct LoopCase {
    const char* name;
    Loop loop;
    // Rounds to play, where 0 means without end for Restart and PingPong; None makes a single
    // pass. A ping-pong round is out and back and so lasts two seconds here: at 3.25 s the second
    // round is 1.25 s old, 0.25 s into its way back, which gives x = 0.75.
    int loops;
    std::vector<std::pair<double, float>> samples;  // clock time, x
    double completesAt;                             // negative: never
};

// From x = 0 to 1 in one second, linear.
const LoopCase kLoops[] = {
    {"none", Loop::None, 0, {{0.5, 0.5f}, {1.0, 1.0f}, {1.5, 1.0f}}, 1.0},
    {"two rounds", Loop::Restart, 2, {{0.5, 0.5f}, {1.25, 0.25f}, {2.0, 1.0f}, {2.5, 1.0f}}, 2.0},
    {"loop for ever", Loop::Restart, 0, {{1.25, 0.25f}, {7.5, 0.5f}, {9.75, 0.75f}}, -1.0},
    {"one ping-pong", Loop::PingPong, 1, {{0.75, 0.75f}, {1.25, 0.75f}, {2.0, 0.0f}, {3.0, 0.0f}}, 2.0},
    {"ping-pong for ever", Loop::PingPong, 0, {{3.25, 0.75f}, {4.5, 0.5f}, {9.75, 0.25f}}, -1.0},
};

TEST_F(TweenSystemTest, LoopsRestartOrTurnBackForTheirRoundsAndCompleteOnceAtTheLast) {
    for (const LoopCase& c : kLoops) {
        GameObject& box = engine.createObject(c.name);
        // The cases share one engine whose clock keeps running, so times are taken relative to
        // this start.
        const double start = engine.time().unscaledTime();
        TweenOptions options = counted();
        options.loop = c.loop;
        options.loops = c.loops;
        counter->calls = 0;
        // The same -1 marks the endless cases in the table, so one equality check covers both a
        // completion time and no completion.
        double completed = -1.0;
        options.onComplete.addListener([&] { completed = engine.time().unscaledTime() - start; });
        tweens().moveTo(box, {1, 0, 0}, 1.0f, Space::Local, std::move(options));
        for (const auto& [at, expected] : c.samples) {
            until(start + at);
            EXPECT_NEAR(x(box), expected, 1e-5f) << c.name << " at " << at << " s";
        }
        // Runs well past the last sample, so that a late or repeated completion would be counted.
        until(start + 10.0);
        EXPECT_EQ(completed, c.completesAt) << c.name;
        EXPECT_EQ(counter->calls, c.completesAt < 0.0 ? 0 : 1) << c.name;
        // Ends the endless tweens before the locals that the listener refers to go out of scope.
        engine.destroy(box);
    }
}

TEST_F(TweenSystemTest, ADelayHoldsTheStartWhichIsReadWhenTheDelayEnds) {
    GameObject& box = engine.createObject("Box");
    TweenOptions options;
    options.delay = 0.5f;
    tweens().moveTo(box, {1, 0, 0}, 1.0f, Space::Local, std::move(options));

    until(0.25);
    EXPECT_EQ(x(box), 0.0f);
    // The tween must go from this 0.5 to 1, so half a second after the delay it stands at 0.75. A
    // start read at the moment of the call would give 0.5 there.
    box.transform().localPosition.x = 0.5f;  // moved by someone else before the tween starts
    until(1.0);
    EXPECT_FLOAT_EQ(x(box), 0.75f);
    until(1.5);
    EXPECT_FLOAT_EQ(x(box), 1.0f);
}

// With no time to run, an endless ping-pong cannot play rounds: it lands on its end, not back at
// its start, and completes once.
TEST_F(TweenSystemTest, ATimeOfZeroOrLessLandsOnTheEndAtOnceOrWhenTheDelayEnds) {
    for (const float seconds : {0.0f, -1.0f}) {
        GameObject& box = engine.createObject("Box");
        counter->calls = 0;
        TweenOptions forever = counted();
        forever.loop = Loop::PingPong;
        const TweenId id = tweens().moveTo(box, {2, 0, 0}, seconds, Space::Local, std::move(forever));
        // Checked before any frame runs, so the value has to be set inside moveTo. The id that
        // comes back is already finished.
        EXPECT_EQ(x(box), 2.0f) << seconds;
        EXPECT_FALSE(tweens().playing(id));
        // The completion is counted only after a frame has run.
        engine.step(kFrame);
        EXPECT_EQ(counter->calls, 1) << seconds;

        TweenOptions delayed = counted();
        delayed.delay = 0.5f;
        const double start = engine.time().unscaledTime();
        tweens().moveTo(box, {3, 0, 0}, seconds, Space::Local, std::move(delayed));
        until(start + 0.25);
        EXPECT_EQ(x(box), 2.0f);
        until(start + 0.5);
        EXPECT_EQ(x(box), 3.0f);
        until(start + 2.0);
        // One call from each of the two tweens.
        EXPECT_EQ(counter->calls, 2);
        engine.destroy(box);
    }
}

TEST_F(TweenSystemTest, AnOwnerDestroyedMidTweenEndsItWithoutACall) {
    GameObject& box = engine.createObject("Box");
    GameObject& label = engine.createObject("Label");
    // The second tween belongs to a component, so the test covers both kinds of owner: a whole
    // object, and a single component whose object lives on.
    Text& text = *label.addComponent<Text>();
    const TweenId move = tweens().moveTo(box, {1, 0, 0}, 1.0f, Space::Local, counted());
    const TweenId grow = tweens().numberTo(text, "fontSize", 40.0f, 1.0f, counted());
    until(0.5);

    engine.destroy(box);
    engine.destroy(text);
    EXPECT_FALSE(tweens().playing(move));
    EXPECT_FALSE(tweens().playing(grow));
    // Still in memory until the frame ends, so a stale reference can still ask.
    EXPECT_EQ(tweens().moveTo(box, {1, 0, 0}, 0.0f, Space::Local, counted()), 0u)
        << "nothing starts on the dead";
    until(2.0);
    EXPECT_EQ(counter->calls, 0);
}

TEST_F(TweenSystemTest, StoppedTweensStayWhereTheyAreAndNeverComplete) {
    GameObject& a = engine.createObject("A");
    GameObject& b = engine.createObject("B");
    const TweenId id = tweens().moveTo(a, {1, 0, 0}, 1.0f, Space::Local, counted());
    tweens().moveTo(b, {1, 0, 0}, 1.0f, Space::Local, counted());
    // A second tween on the same object, so that stopAll has more than one to end.
    tweens().scaleTo(b, {2, 2, 2}, 1.0f, Space::Local, counted());
    until(0.5);

    tweens().stop(id);
    tweens().stopAll(b);
    until(2.0);
    EXPECT_FLOAT_EQ(x(a), 0.5f);
    EXPECT_FLOAT_EQ(x(b), 0.5f);
    EXPECT_FLOAT_EQ(b.transform().localScale.y, 1.5f);
    EXPECT_EQ(counter->calls, 0);
}

TEST_F(TweenSystemTest, AtTimeScaleZeroAnUnscaledTweenRunsAndAScaledOneHolds) {
    GameObject& menu = engine.createObject("Menu");
    GameObject& world = engine.createObject("World");
    TweenOptions real;
    real.clock = Clock::Unscaled;
    tweens().moveTo(menu, {1, 0, 0}, 1.0f, Space::Local, std::move(real));
    tweens().moveTo(world, {1, 0, 0}, 1.0f, Space::Local);
    // Set after both tweens have started, so the scaled one is held although it is already under
    // way.
    engine.time().setTimeScale(0.0f);

    until(1.0);
    EXPECT_FLOAT_EQ(x(menu), 1.0f);
    EXPECT_EQ(x(world), 0.0f);
    engine.time().setTimeScale(0.5f);
    // One real second at half speed is 0.5 s of scaled time, which is half of the way.
    until(2.0);
    EXPECT_FLOAT_EQ(x(world), 0.5f);
}

// Each value a tween can move lands on its end; world values go through the parent's placement.
TEST_F(TweenSystemTest, EveryKindOfValueReachesItsEnd) {
    GameObject& parent = engine.createObject("Parent");
    // The parent is moved, turned and scaled, so a world value written straight into a local field
    // would miss. World scale 3 under a parent of scale 2 has to become a local 1.5.
    parent.transform().localPosition = {10, 0, 0};
    parent.transform().localScale = {2, 2, 2};
    parent.transform().setLocalEulerAngles({0, 90, 0});
    GameObject& child = engine.createObject("Child", &parent);
    GameObject& spinner = engine.createObject("Spinner");
    GameObject& widget = engine.createObject("Widget");
    RectTransform& rect = *widget.addComponent<RectTransform>();
    Image& image = *widget.addComponent<Image>();
    GameObject& label = engine.createObject("Label");
    Text& text = *label.addComponent<Text>();
    GameObject& group = engine.createObject("Group");
    CanvasGroup& fader = *group.addComponent<CanvasGroup>();
    // This object has both a CanvasGroup and an Image, so alphaTo has to choose between them.
    group.addComponent<Image>();

    tweens().moveTo(child, {10, 4, 0}, 1.0f, Space::World);
    tweens().rotateTo(child, {0, 0, 0}, 1.0f, Space::World);
    tweens().scaleTo(child, {3, 3, 3}, 1.0f, Space::World);
    tweens().rotateTo(spinner, {0, 270, 0}, 1.0f, Space::Local);
    tweens().anchorTo(rect, {30, -20}, 1.0f);
    tweens().sizeTo(rect, {64, 32}, 1.0f);
    tweens().alphaTo(widget, 0.25f, 1.0f);
    tweens().colorTo(label, {1, 0, 0, 0.5f}, 1.0f);
    tweens().numberTo(text, "fontSize", 31.0f, 1.0f);
    tweens().alphaTo(group, 0.0f, 1.0f);
    until(0.5);
    // Halfway to 270 is 135 degrees; the short way round would be at -45. The absolute value is
    // needed because a quaternion and its negative are the same rotation.
    EXPECT_NEAR(std::abs(glm::dot(spinner.transform().localRotation, turn(135.0f))), 1.0f, 1e-5f)
        << "Euler angles move on their own, so a turn past half a circle goes the long way";
    until(1.0);

    EXPECT_NEAR(glm::distance(child.transform().position(), glm::vec3(10, 4, 0)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::dot(child.transform().rotation(), glm::quat(1, 0, 0, 0)), 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(child.transform().localScale.x, 1.5f);
    EXPECT_NEAR(std::abs(glm::dot(spinner.transform().localRotation, turn(270.0f))), 1.0f, 1e-5f);
    EXPECT_EQ(rect.anchoredPosition, glm::vec2(30, -20));
    EXPECT_EQ(rect.sizeDelta, glm::vec2(64, 32));
    // Only the alpha moves; the other three channels keep their value of 1.
    EXPECT_EQ(image.color, glm::vec4(1, 1, 1, 0.25f));
    EXPECT_EQ(text.color, glm::vec4(1, 0, 0, 0.5f));
    EXPECT_EQ(text.fontSize, 31);
    EXPECT_EQ(fader.alpha, 0.0f) << "a canvas group's alpha comes before its image's";
    EXPECT_EQ(group.getComponent<Image>()->color.a, 1.0f);
}

TEST_F(TweenSystemTest, AValueTheObjectDoesNotHaveStartsNothing) {
    GameObject& bare = engine.createObject("Bare");
    Text& text = *engine.createObject("Label").addComponent<Text>();
    // The object has nothing with a color or an alpha, so the returned id is 0.
    EXPECT_EQ(tweens().colorTo(bare, glm::vec4(1), 1.0f), 0u);
    EXPECT_EQ(tweens().alphaTo(bare, 0.0f, 1.0f), 0u);
    EXPECT_EQ(tweens().numberTo(text, "text", 1.0f, 1.0f), 0u) << "not a number";
    // Text has no field by this name; the number the other tests move is fontSize.
    EXPECT_EQ(tweens().numberTo(text, "size", 1.0f, 1.0f), 0u);
}

}  // namespace
}  // namespace engine
