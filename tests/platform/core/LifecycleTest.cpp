/*
 * Checks the engine's component lifecycle: hook order, activation, destruction, time scaling,
 * object lookup, scene unloading, messages and collision reports. The tests share a fixture that
 * owns a journal and an engine. Recorder components are attached to engine objects and append each
 * hook they receive to that journal, and a test then steps the engine and compares entries or
 * counts. Callbacks on a recorder let a test change the scene from inside a hook, which is how the
 * mid-pass cases arise. Parameterized fixtures repeat the same checks for visiting order, frame
 * length and kind of report.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace engine {
namespace {

using Journal = std::vector<std::string>;

// Writes "<label>.<hook>" for every hook it receives, so a test reads the exact order of calls.
class Recorder : public Component {
    SNIPER_COMPONENT(Recorder)

    Recorder(Journal& journal, std::string label) : journal_(journal), label_(std::move(label)) {}

    // These callbacks are optional, and an empty one is skipped. The engine is a fixture member
    // and outlives the test body, so a callback that captures locals by reference must not be able
    // to run once the body has returned.
    std::function<void()> duringStart;
    std::function<void()> duringUpdate;
    std::function<void()> duringTrigger;
    std::function<void()> duringDestroy;

    void onCreated() override { note("created"); }
    void onEnable() override { note("enable"); }
    void onDisable() override { note("disable"); }
    void onStart() override {
        // The note is written before the callback runs, so whatever the callback causes appears
        // after this entry in the journal. The other hooks with a callback keep the same order.
        note("start");
        if (duringStart) duringStart();
    }
    void onFixedUpdate() override { note("fixed"); }
    void onUpdate() override {
        note("update");
        if (duringUpdate) duringUpdate();
    }
    void onLateUpdate() override { note("late"); }
    void onGui() override { note("gui"); }
    void onDestroy() override {
        note("destroy");
        if (duringDestroy) duringDestroy();
    }
    // The colon marks reports: DispatchTest::hits() picks them out by it, so plain hook names must
    // stay free of colons.
    void onTriggerEnter(GameObject& other) override { react("trigger:" + other.name()); }
    void onCollisionEnter(GameObject& other) override { react("contact:" + other.name()); }

private:
    void note(const std::string& hook) { journal_.push_back(label_ + "." + hook); }
    // Trigger and contact reports share one callback, which lets DispatchTest run the same test
    // body for both kinds.
    void react(const std::string& hook) {
        note(hook);
        if (duringTrigger) duringTrigger();
    }

    // Held by reference, so recorders on different objects write into one sequence and their
    // relative order can be compared.
    Journal& journal_;
    std::string label_;
};

// A second type, for the type queries.
class Marker : public Component {
    SNIPER_COMPONENT(Marker)
};

// Overrides a single frame hook, so it sits out the other passes.
class LateOnly : public Component {
    SNIPER_COMPONENT(LateOnly)

    void onLateUpdate() override { ++lates; }

    int lates = 0;
};

// A component of a chosen size whose bytes all hold one mark.
template <std::size_t Bytes>
class Payload : public Component {
    SNIPER_COMPONENT(Payload)

    void mark(unsigned char value) { bytes.fill(value); }
    // A single foreign byte makes this false, so a write by an overlapping component shows up
    // wherever it lands in the array.
    bool holds(unsigned char value) const {
        return std::all_of(bytes.begin(), bytes.end(), [value](unsigned char b) { return b == value; });
    }

    std::array<unsigned char, Bytes> bytes{};
};

// Offers its operation by name through reflect(), which is what sendMessage() is tested against.
// Several doors on one object show that a message goes to more than one receiver.
class Door : public Component {
    SNIPER_COMPONENT(Door)

    int opened = 0;
    std::function<void()> whenOpened;

    void reflect(FieldVisitor& v) override {
        v.operation("Open", [this] {
            // Counted before the callback, so the call is on record even when the callback changes
            // the scene.
            ++opened;
            if (whenOpened) whenOpened();
        });
    }
};

// Declares a different operation from Door, so a message meant for doors must leave its counter
// alone.
class Lamp : public Component {
    SNIPER_COMPONENT(Lamp)

    int toggled = 0;

    void reflect(FieldVisitor& v) override {
        v.operation("Toggle", [this] { ++toggled; });
    }
};

// A frame of this length holds one fixed step at scale 1, so tests that step by it see each frame
// hook once per frame.
constexpr float kFixed = Time::kFixedDeltaTime;

class LifecycleTest : public ::testing::Test {
protected:
    // The component is handed to the object, which owns it from here on. The returned reference is
    // good only until that component is destroyed. On an active object the created and enable
    // entries are already in the journal when this returns.
    Recorder& record(GameObject& object, std::string label) {
        return *static_cast<Recorder*>(
            object.addComponent(std::make_unique<Recorder>(journal, std::move(label))));
    }
    long count(const std::string& entry) const { return std::count(journal.begin(), journal.end(), entry); }
    Journal entriesOf(const std::string& label) const {
        Journal picked;
        // The dot is part of the prefix, so the label "A" picks "A.start" but would not pick an
        // entry of a label that merely begins with A.
        std::copy_if(journal.begin(), journal.end(), std::back_inserter(picked),
                     [&](const std::string& e) { return e.starts_with(label + "."); });
        return picked;
    }

    // Members are destroyed in reverse order of declaration, so swapping these two would leave
    // components with a dangling journal during engine teardown.
    Journal journal;  // before the engine, so it outlives every component
    Engine engine;
};

TEST_F(LifecycleTest, HooksRunInFrameOrder) {
    engine.hooks().pollInput = [this] { journal.push_back("input"); };
    engine.hooks().draw = [this] { journal.push_back("draw"); };
    Recorder& a = record(engine.createObject("First"), "A");
    record(engine.createObject("Second"), "B");
    // A zero delay does not mean at once: the call waits for the first frame and runs there after
    // the update pass and before the late pass.
    a.invoke([this] { journal.push_back("invoked"); }, 0.0f);

    engine.stepFrames(2, kFixed);

    // These entries come from adding the components, before any frame has run.
    const Journal creation{"A.created", "A.enable", "B.created", "B.enable"};
    // Each pass finishes for both components before the next begins, so B has started before A
    // gets its first fixed step. Start and the invoked call are missing from the second frame
    // because they happen once.
    const Journal firstFrame{"input",   "A.start", "B.start", "A.fixed", "B.fixed", "A.update", "B.update",
                             "invoked", "A.late",  "B.late",  "draw",    "A.gui",   "B.gui"};
    const Journal laterFrame{"input",  "A.fixed", "B.fixed", "A.update", "B.update",
                             "A.late", "B.late",  "draw",    "A.gui",    "B.gui"};
    Journal expected = creation;
    expected.insert(expected.end(), firstFrame.begin(), firstFrame.end());
    expected.insert(expected.end(), laterFrame.begin(), laterFrame.end());
    EXPECT_EQ(journal, expected);
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsOnTheNextFrame) {
    Recorder& a = record(engine.createObject("Spawner"), "A");
    a.duringUpdate = [&] {
        // A updates in both frames, so without this guard the second frame would add another B.
        if (count("B.created") == 0) record(engine.createObject("Spawned"), "B");
    };

    engine.stepFrames(2, kFixed);

    // B's created and enable run inside A's update, but B gets no late or gui hook in that frame,
    // because it has not started yet. Its start opens the second frame, ahead of the fixed pass.
    const Journal expected{"A.created", "A.enable", "A.start", "A.fixed", "A.update", "B.created",
                           "B.enable",  "A.late",   "A.gui",   "B.start", "A.fixed",  "B.fixed",
                           "A.update",  "B.update", "A.late",  "B.late",  "A.gui",    "B.gui"};
    EXPECT_EQ(journal, expected);
}

TEST_F(LifecycleTest, ReenabledComponentKeepsItsPlaceInEveryPass) {
    Recorder& a = record(engine.createObject("First"), "A");
    record(engine.createObject("Second"), "B");
    engine.step(kFixed);
    a.setEnabled(false);
    engine.step(kFixed);
    a.setEnabled(true);
    // Drops the setup entries, including those of the disable and enable, so that the comparison
    // covers one frame only.
    journal.clear();

    engine.step(kFixed);

    // A still comes before B, so enabling again does not move it to the end of a pass. There is no
    // second start either.
    EXPECT_EQ(journal,
              (Journal{"A.fixed", "B.fixed", "A.update", "B.update", "A.late", "B.late", "A.gui", "B.gui"}));
}

TEST_F(LifecycleTest, ComponentOverridingOneHookGetsItAcrossDeactivation) {
    GameObject& object = engine.createObject("Object");
    auto& late = *object.addComponent<LateOnly>();
    engine.stepFrames(3, kFixed);
    object.setActive(false);
    engine.step(kFixed);
    object.setActive(true);
    engine.stepFrames(2, kFixed);

    // Three frames before the deactivation and two after it count, while the frame spent inactive
    // does not: 3 + 0 + 2 = 5.
    EXPECT_EQ(late.lates, 5);
}

TEST_F(LifecycleTest, WaitingComponentStartsOnceOrNotAtAll) {
    GameObject& toggled = engine.createObject("Toggled");
    record(toggled, "A");
    GameObject& doomed = engine.createObject("Doomed");
    record(doomed, "B");
    // Switched off and on before the first frame, while A still waits for its start. The wait must
    // neither be lost nor be entered twice.
    toggled.setActive(false);
    toggled.setActive(true);
    engine.destroy(doomed);

    engine.stepFrames(2, kFixed);

    EXPECT_EQ(count("A.start"), 1);
    EXPECT_EQ(count("A.update"), 2);
    // A component destroyed while waiting still gets disable and destroy to match its created and
    // enable, but no start.
    EXPECT_EQ(entriesOf("B"), (Journal{"B.created", "B.enable", "B.disable", "B.destroy"}));
}

// Components of many sizes are made, freed and made again; none may share memory with another.
template <std::size_t... Sizes>
void churnComponents(Engine& engine, std::vector<std::function<bool()>>& checks) {
    for (int round = 0; round < 2; ++round) {
        std::vector<GameObject*> doomed;
        unsigned char mark = 0;
        for (int i = 0; i < 40; ++i) {
            GameObject& object = engine.createObject("Box");
            (
                [&] {
                    auto* added = object.addComponent<Payload<Sizes>>();
                    // Each round marks 40 objects times 10 sizes, or 400 components, so the byte
                    // wraps: the 256th mark is 0 and the 257th is 1 again. Equal marks are
                    // therefore 256 components apart, and neighbours differ.
                    added->mark(++mark);
                    Ref<Payload<Sizes>> ref(added);
                    // An emptied reference passes, since its component is gone and has no bytes
                    // left to check. The mark is copied into the lambda because the counter keeps
                    // changing.
                    checks.push_back([ref, m = mark] { return !ref || ref->holds(m); });
                }(),
                ...);
            // Every second object goes, so freed components lie between live ones when the next
            // round allocates.
            if (i % 2 == 0) doomed.push_back(&object);
        }
        for (GameObject* object : doomed) engine.destroy(*object);
        engine.step(kFixed);
    }
}

TEST_F(LifecycleTest, ComponentsOfEverySizeKeepTheirOwnMemory) {
    std::vector<std::function<bool()>> checks;
    // The sizes include values on and right beside 8 and 16, as well as some much larger ones. Two
    // rounds of 400 components give 800 checks.
    churnComponents<1, 7, 8, 9, 16, 17, 24, 100, 480, 600>(engine, checks);

    // Checked only after both rounds, so damage done to a first-round survivor by a second-round
    // component is found too.
    EXPECT_TRUE(std::all_of(checks.begin(), checks.end(), [](const auto& check) { return check(); }));
}

// Whether the component switched on mid-pass comes before the one that switches it on.
class MidPassActivationTest : public LifecycleTest, public ::testing::WithParamInterface<bool> {
protected:
    // Registers both in the order the passes visit them.
    void build() {
        // Creation order decides visiting order. With the parameter true, T is created first, so a
        // pass has already gone by it when S switches it on.
        Recorder& first = record(engine.createObject("First"), GetParam() ? "T" : "S");
        Recorder& second = record(engine.createObject("Second"), GetParam() ? "S" : "T");
        target = GetParam() ? &first : &second;
        switcher = GetParam() ? &second : &first;
    }
    // The pass reaches a component switched on during it only if it has not passed its place yet.
    int expectedThisFrame() const { return GetParam() ? 0 : 1; }

    // Both are null until build() has run, so each test has to call it first.
    Recorder* target = nullptr;
    Recorder* switcher = nullptr;
};

TEST_P(MidPassActivationTest, ReenabledDuringUpdateRunsInThatPassOnlyIfNotYetPassed) {
    build();
    engine.step(kFixed);
    // T has already started in the first frame, so this test covers only the return to the passes
    // and not a pending start.
    target->setEnabled(false);
    engine.step(kFixed);
    switcher->duringUpdate = [this] { target->setEnabled(true); };
    journal.clear();

    engine.step(kFixed);

    EXPECT_EQ(count("T.update"), expectedThisFrame());
    // The late and gui passes begin after the update pass in which T was enabled, so T gets both
    // in either order.
    EXPECT_EQ(count("T.late"), 1);
    EXPECT_EQ(count("T.gui"), 1);
}

TEST_P(MidPassActivationTest, ActivatedDuringStartStartsInThatPassOnlyIfNotYetPassed) {
    build();
    GameObject& hidden = target->gameObject();
    hidden.setActive(false);
    // S changes the scene in the middle of the start pass. A T later in the order is still reached
    // by that pass, while an earlier one has to wait for the next frame.
    switcher->duringStart = [&] { hidden.setActive(true); };

    engine.step(kFixed);
    EXPECT_EQ(count("T.start"), expectedThisFrame());
    EXPECT_EQ(count("T.update"), expectedThisFrame());

    engine.step(kFixed);
    EXPECT_EQ(count("T.start"), 1);
    // T is running by the second frame in both orders. If S comes first it has two updates by now,
    // otherwise one.
    EXPECT_EQ(count("T.update"), 1 + expectedThisFrame());
}

// GoogleTest appends this to the test name, so each value needs its own name made of plain letters
// or digits.
std::string orderName(const ::testing::TestParamInfo<bool>& order) {
    return order.param ? "SwitchedOnComesFirst" : "SwitchedOnComesLater";
}

INSTANTIATE_TEST_SUITE_P(Order, MidPassActivationTest, ::testing::Bool(), orderName);

// Frame length is in unscaled seconds, and the step count is the total over all the frames.
struct FixedCase {
    float frameSeconds;
    int frames;
    float timeScale;
    int expectedSteps;
};

// GoogleTest prints parameters through this operator, so a failing case reads as a sentence rather
// than raw bytes.
std::ostream& operator<<(std::ostream& out, const FixedCase& c) {
    return out << c.frames << " frames of " << c.frameSeconds << " s at scale " << c.timeScale;
}

class FixedStepTest : public LifecycleTest, public ::testing::WithParamInterface<FixedCase> {};

TEST_P(FixedStepTest, StepCountFollowsScaledTime) {
    const FixedCase c = GetParam();
    record(engine.createObject("Body"), "A");
    engine.time().setTimeScale(c.timeScale);

    engine.stepFrames(c.frames, c.frameSeconds);

    // Compared with a tolerance, because adding up many float frame lengths leaves a rounding
    // error.
    EXPECT_NEAR(engine.time().time(), c.frames * c.frameSeconds * c.timeScale, 1e-4);
    EXPECT_EQ(count("A.fixed"), c.expectedSteps);
    EXPECT_EQ(count("A.update"), c.frames);
}

// Expected steps are the scaled total divided by 0.02 s. 120 frames of 1/60 s make 2 s and 100
// steps, at scale 0.5 they make 1 s and 50 steps, and 40 frames of 0.05 s at scale 2 make 4 s and
// 200 steps. No scaled frame exceeds 0.1 s, so the cap on long frames plays no part.
INSTANTIATE_TEST_SUITE_P(
    Frames, FixedStepTest,
    ::testing::Values(FixedCase{1.0f / 60, 120, 1.0f, 100}, FixedCase{1.0f / 30, 60, 1.0f, 100},
                      FixedCase{1.0f / 144, 288, 1.0f, 100}, FixedCase{0.1f, 20, 1.0f, 100},
                      FixedCase{0.02f, 500, 1.0f, 500}, FixedCase{1.0f / 60, 120, 0.5f, 50},
                      FixedCase{0.05f, 40, 2.0f, 200}, FixedCase{1.0f / 60, 120, 0.0f, 0}));

TEST_F(LifecycleTest, StallIsCappedToAThirdOfASecondAndLeavesNoBacklog) {
    record(engine.createObject("Body"), "A");

    engine.step(5.0f);

    EXPECT_FLOAT_EQ(engine.time().deltaTime(), Time::kMaximumDeltaTime);
    EXPECT_NEAR(engine.time().time(), Time::kMaximumDeltaTime, 1e-6);
    // Only scaled time is capped; the unscaled clock takes in the full five seconds.
    EXPECT_NEAR(engine.time().unscaledTime(), 5.0, 1e-6);
    EXPECT_EQ(count("A.fixed"), 16);  // floor((1/3) / 0.02)

    engine.stepFrames(10, kFixed);
    // The 16 steps use 0.32 s of the third of a second and leave about 0.013 s, less than one
    // step. Ten more frames therefore add ten steps. Had the rest of the stall been kept, well
    // over two hundred would be owed.
    EXPECT_EQ(count("A.fixed"), 26);
}

TEST_F(LifecycleTest, TimeScaleZeroStopsScaledTimeButNotFrames) {
    record(engine.createObject("Body"), "A");
    engine.time().setTimeScale(0.0f);

    engine.stepFrames(60, 1.0f / 60);

    EXPECT_EQ(engine.time().time(), 0.0);
    EXPECT_EQ(engine.time().deltaTime(), 0.0f);
    EXPECT_NEAR(engine.time().unscaledTime(), 1.0, 1e-5);
    EXPECT_EQ(count("A.fixed"), 0);
    EXPECT_EQ(count("A.update"), 60);

    engine.time().setTimeScale(1.0f);
    engine.stepFrames(5, kFixed);
    // The paused second would have been worth 50 steps, but only the five new frames count.
    EXPECT_EQ(count("A.fixed"), 5);
}

TEST_F(LifecycleTest, InactiveObjectIsCreatedOnlyAtFirstActivation) {
    GameObject& object = engine.createObject("Dormant");
    // Deactivated before the recorder is added; on an active object the created and enable hooks
    // would run straight away.
    object.setActive(false);
    record(object, "A");
    engine.stepFrames(3, kFixed);
    EXPECT_TRUE(journal.empty());

    object.setActive(true);
    // Both hooks run inside setActive(), before any frame. Start still waits for the next step.
    EXPECT_EQ(journal, (Journal{"A.created", "A.enable"}));
    engine.step(kFixed);
    EXPECT_EQ(count("A.start"), 1);
    EXPECT_EQ(count("A.update"), 1);
}

TEST_F(LifecycleTest, HeldTreeRunsNoHookUntilReleased) {
    GameObject& root = engine.createHeld("Root");
    GameObject& child = engine.createHeld("Child", &root);
    // Made with the ordinary call, yet it stays silent too, because its parent is held.
    GameObject& grandchild = engine.createObject("Grandchild", &child);
    record(root, "A");
    record(child, "B");
    record(grandchild, "C");
    engine.step(kFixed);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(engine.find("Root"), nullptr);

    engine.release(root);

    // Releasing the root releases the whole tree, parents before children, and each object gets
    // both of its hooks before its child gets any.
    EXPECT_EQ(journal, (Journal{"A.created", "A.enable", "B.created", "B.enable", "C.created", "C.enable"}));
    EXPECT_EQ(engine.find("Root/Child/Grandchild"), &grandchild);
}

TEST_F(LifecycleTest, ParentDeactivationDisablesChildrenUntilReactivated) {
    GameObject& parent = engine.createObject("Parent");
    GameObject& child = engine.createObject("Child", &parent);
    GameObject& hiddenChild = engine.createObject("HiddenChild", &parent);
    hiddenChild.setActive(false);
    record(child, "B");
    record(hiddenChild, "H");
    engine.step(kFixed);

    parent.setActive(false);
    // Being active in the hierarchy needs every ancestor to be active as well, while the object's
    // own flag keeps its value. That flag is what brings the child back along with its parent.
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    engine.stepFrames(3, kFixed);
    EXPECT_EQ(count("B.disable"), 1);
    EXPECT_EQ(count("B.update"), 1);

    parent.setActive(true);
    engine.step(kFixed);
    // Coming back brings enable but neither created nor start, since those belong to the first
    // activation.
    EXPECT_EQ(entriesOf("B"),
              (Journal{"B.created", "B.enable", "B.start", "B.fixed", "B.update", "B.late", "B.gui",
                       "B.disable", "B.enable", "B.fixed", "B.update", "B.late", "B.gui"}));
    // Its own flag is off, so the parent's return does not wake it, and it has not even been
    // created.
    EXPECT_TRUE(entriesOf("H").empty());
}

TEST_F(LifecycleTest, DisabledComponentGetsNoFrameHooks) {
    GameObject& object = engine.createObject("Object");
    object.setActive(false);
    Recorder& a = record(object, "A");
    Recorder& late = record(object, "L");
    late.setEnabled(false);
    object.setActive(true);
    engine.step(kFixed);
    // A disabled component on an active object is created but not enabled, so it stays out of the
    // frame hooks.
    EXPECT_EQ(entriesOf("L"), (Journal{"L.created"}));

    a.setEnabled(false);
    late.setEnabled(true);
    engine.stepFrames(2, kFixed);

    EXPECT_EQ(entriesOf("A"), (Journal{"A.created", "A.enable", "A.start", "A.fixed", "A.update", "A.late",
                                       "A.gui", "A.disable"}));
    // Its start was only put off: it comes in the first frame after the component is enabled.
    EXPECT_EQ(count("L.start"), 1);
    EXPECT_EQ(count("L.update"), 2);
}

TEST_F(LifecycleTest, ComponentDestroyedDuringAnotherUpdateIsNeverCalledAgain) {
    Recorder& shooter = record(engine.createObject("Shooter"), "A");
    Ref<Recorder> target(&record(engine.createObject("Target"), "B"));
    bool emptyAtOnce = false;
    shooter.duringUpdate = [&] {
        // The callback runs in all three frames, and from the second on the reference is empty and
        // must not be dereferenced.
        if (!target) return;
        engine.destroy(*target);
        emptyAtOnce = !target;
    };

    engine.stepFrames(3, kFixed);

    EXPECT_TRUE(emptyAtOnce);
    // The fixed pass ran before A's update, so B has that entry. B's own update would have come
    // after A's in the same pass and is dropped.
    EXPECT_EQ(entriesOf("B"),
              (Journal{"B.created", "B.enable", "B.start", "B.fixed", "B.disable", "B.destroy"}));
    // Only the component was destroyed, so its object can still be found.
    EXPECT_EQ(engine.find("Target")->getComponent<Recorder>(), nullptr);
}

TEST_F(LifecycleTest, ObjectDestroyedDuringUpdateTakesItsChildrenAtOnce) {
    Recorder& shooter = record(engine.createObject("Shooter"), "A");
    GameObject& target = engine.createObject("Target");
    GameObject& part = engine.createObject("Part", &target);
    record(target, "B");
    record(part, "C");
    Ref<GameObject> targetRef(&target);
    Ref<GameObject> partRef(&part);
    bool emptyAtOnce = false;
    shooter.duringUpdate = [&] {
        if (!targetRef) return;
        engine.destroy(*targetRef);
        // Tested inside the hook: the references to parent and child must both be empty as soon as
        // destroy() returns, not at the end of the frame.
        emptyAtOnce = !targetRef && !partRef;
    };

    engine.stepFrames(3, kFixed);

    EXPECT_TRUE(emptyAtOnce);
    for (const char* label : {"B", "C"}) {
        const std::string l = label;
        EXPECT_EQ(entriesOf(l), (Journal{l + ".created", l + ".enable", l + ".start", l + ".fixed",
                                         l + ".disable", l + ".destroy"}));
    }
    // Only the shooter is left as a root.
    EXPECT_EQ(engine.roots().size(), 1u);
}

TEST_F(LifecycleTest, ChildAddedByADestroyHookDiesWithItsParent) {
    GameObject& wreck = engine.createObject("Wreck");
    Recorder& dying = record(wreck, "A");
    Ref<GameObject> debris;
    dying.duringDestroy = [&] {
        // The wreck is already being destroyed here, but it still accepts a child, and that child
        // is created and enabled as usual.
        GameObject& spawned = engine.createObject("Debris", &wreck);
        record(spawned, "D");
        debris = &spawned;
    };

    engine.destroy(wreck);

    // The late child must go within the same destroy() call, or it would be left behind under a
    // parent that no longer exists.
    ASSERT_FALSE(debris);
    EXPECT_EQ(entriesOf("D"), (Journal{"D.created", "D.enable", "D.disable", "D.destroy"}));
    engine.stepFrames(2, kFixed);
    EXPECT_EQ(count("D.update"), 0);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForThatManyScaledSeconds) {
    GameObject& crate = engine.createObject("Crate");
    record(crate, "A");
    Ref<GameObject> ref(&crate);
    engine.destroy(crate, 0.5f);

    engine.stepFrames(2, 0.1f);
    engine.time().setTimeScale(0.0f);
    // At scale zero these frames add nothing to the delay. The object has used 0.2 s of its 0.5 s
    // and goes on updating.
    engine.stepFrames(100, 0.1f);
    engine.time().setTimeScale(1.0f);
    engine.stepFrames(2, 0.1f);
    EXPECT_TRUE(ref);

    // The fifth frame at full scale brings the total to 0.5 s. The object still gets its update in
    // that frame and is destroyed after it, which makes 2 + 100 + 2 + 1 = 105 updates.
    engine.step(0.1f);
    EXPECT_FALSE(ref);
    engine.stepFrames(3, 0.1f);
    EXPECT_EQ(count("A.update"), 105);
    EXPECT_EQ(count("A.destroy"), 1);
    EXPECT_EQ(journal.back(), "A.destroy");
}

TEST_F(LifecycleTest, FindSeesOnlyActiveObjects) {
    GameObject& root = engine.createObject("Root");
    GameObject& panel = engine.createObject("Panel", &root);
    GameObject& button = engine.createObject("Button", &panel);
    GameObject& hidden = engine.createObject("Hidden");
    engine.createObject("Inner", &hidden);
    hidden.setActive(false);
    GameObject& offTwin = engine.createObject("Twin");
    offTwin.setActive(false);
    GameObject& onTwin = engine.createObject("Twin");
    engine.destroy(engine.createObject("Gone"));

    // A bare name matches at any depth, but a path must begin at a root and name each level, so
    // "Panel/Button" and "Root/Button" find nothing. An inactive twin does not hide the active one
    // that was created after it.
    const std::vector<std::pair<std::string, GameObject*>> cases{
        {"Button", &button},      {"Root/Panel/Button", &button},
        {"Root/Panel", &panel},   {"Panel/Button", nullptr},
        {"Root/Button", nullptr}, {"Hidden", nullptr},
        {"Inner", nullptr},       {"Hidden/Inner", nullptr},
        {"Twin", &onTwin},        {"Gone", nullptr},
        {"Nobody", nullptr}};
    for (const auto& [query, expected] : cases) EXPECT_EQ(engine.find(query), expected) << query;

    panel.setActive(false);
    EXPECT_EQ(engine.find("Root/Panel/Button"), nullptr);
    EXPECT_EQ(engine.find("Button"), nullptr);
}

TEST_F(LifecycleTest, FindByTagSkipsInactiveObjects) {
    GameObject& parked = engine.createObject("Parked");
    parked.setTag("Enemy");
    parked.setActive(false);
    GameObject& first = engine.createObject("First");
    first.setTag("Enemy");
    GameObject& holder = engine.createObject("Holder");
    GameObject& second = engine.createObject("Second", &holder);
    second.setTag("Enemy");
    GameObject& bystander = engine.createObject("Bystander");

    EXPECT_EQ(engine.findWithTag("Enemy"), &first);
    EXPECT_EQ(engine.findAllWithTag("Enemy"), (std::vector<GameObject*>{&first, &second}));
    // Objects that were never given a tag answer to "Untagged".
    EXPECT_EQ(engine.findAllWithTag("Untagged"), (std::vector<GameObject*>{&holder, &bystander}));
    EXPECT_EQ(engine.findWithTag("Player"), nullptr);
    holder.setActive(false);
    // Second still carries the tag, but its inactive parent takes it out of the search.
    EXPECT_EQ(engine.findAllWithTag("Enemy"), (std::vector<GameObject*>{&first}));
}

TEST_F(LifecycleTest, FindObjectsOfTypeSkipsInactiveAndDestroyed) {
    Recorder& kept = record(engine.createObject("Kept"), "A");
    GameObject& off = engine.createObject("Off");
    record(off, "B");
    off.setActive(false);
    Recorder& gone = record(engine.createObject("Gone"), "C");
    Marker* marker = engine.createObject("Marked").addComponent<Marker>();
    // This destroys the component alone and leaves its object in the scene.
    engine.destroy(gone);

    EXPECT_EQ(engine.findObjectsOfType<Recorder>(), (std::vector<Recorder*>{&kept}));
    EXPECT_EQ(engine.findObjectsOfType<Marker>(), (std::vector<Marker*>{marker}));
    // Asking for the base type finds components of derived types too: the kept recorder and the
    // marker.
    EXPECT_EQ(engine.findObjectsOfType<Component>().size(), 2u);
}

TEST_F(LifecycleTest, KeptObjectsSurviveSceneUnload) {
    GameObject& music = engine.createObject("Music");
    GameObject& speaker = engine.createObject("Speaker", &music);
    record(speaker, "K");
    record(engine.createObject("Enemy"), "E");
    Ref<GameObject> musicRef(&music);
    engine.keepAcrossLoads(speaker);  // keeps the whole tree from its root
    engine.step(kFixed);
    engine.scenes().setBuildOrder({{"Level", "scenes/level.json"}});
    // This only requests the load. The unload and the build happen in the next step, which is why
    // the exception is expected there.
    engine.scenes().load("Level");

    // No asset directory: the unload runs, then building the new scene is refused.
    EXPECT_THROW(engine.step(kFixed), std::logic_error);

    EXPECT_EQ(engine.roots(), (std::vector<GameObject*>{&music}));
    EXPECT_TRUE(musicRef);
    EXPECT_EQ(engine.find("Music/Speaker"), &speaker);
    EXPECT_EQ(count("E.destroy"), 1);
    // Being kept means the component is left running, not disabled and enabled again around the
    // load.
    EXPECT_EQ(count("K.disable"), 0);
    EXPECT_EQ(count("K.destroy"), 0);
}

TEST_F(LifecycleTest, SendMessageReachesOnlyDeclaringComponents) {
    GameObject& gate = engine.createObject("Gate");
    Door& front = *gate.addComponent<Door>();
    Lamp& lamp = *gate.addComponent<Lamp>();
    Door& back = *gate.addComponent<Door>();
    Door& spare = *gate.addComponent<Door>();

    EXPECT_TRUE(gate.sendMessage("Open"));
    EXPECT_EQ(front.opened, 1);
    EXPECT_EQ(back.opened, 1);
    EXPECT_EQ(lamp.toggled, 0);

    EXPECT_TRUE(gate.sendMessage("Toggle"));
    EXPECT_EQ(lamp.toggled, 1);
    // The result tells whether some component declares the operation, so an unknown name gives
    // false.
    EXPECT_FALSE(gate.sendMessage("Jump"));

    Ref<Door> spareRef(&spare);
    front.whenOpened = [&] {
        if (spareRef) engine.destroy(*spareRef);
    };
    // The first door destroys the last one while the message is still going round, and the door
    // between them must still get its call.
    EXPECT_TRUE(gate.sendMessage("Open"));
    EXPECT_EQ(back.opened, 2);
    EXPECT_FALSE(spareRef);
    EXPECT_EQ(spare.opened, 1);
}

enum class Report { Trigger, Contact };

class DispatchTest : public LifecycleTest, public ::testing::WithParamInterface<Report> {
protected:
    void dispatch(GameObject& a, GameObject& b) {
        if (GetParam() == Report::Trigger)
            engine.dispatchTrigger(a, b);
        else
            engine.dispatchContact(a, b);
    }
    // Has to match the text Recorder::react() writes, for example "A.trigger:Wall".
    std::string hit(const std::string& label, const std::string& other) const {
        return label + (GetParam() == Report::Trigger ? ".trigger:" : ".contact:") + other;
    }
    Journal hits() const {
        Journal picked;
        std::copy_if(journal.begin(), journal.end(), std::back_inserter(picked),
                     [](const std::string& e) { return e.find(':') != std::string::npos; });
        return picked;
    }
};

TEST_P(DispatchTest, ReachesEachRunningComponentOfBothSidesOnce) {
    GameObject& bullet = engine.createObject("Bullet");
    GameObject& wall = engine.createObject("Wall");
    record(bullet, "A");
    record(wall, "B");
    record(wall, "Off").setEnabled(false);

    dispatch(bullet, wall);

    // The first argument's side is told first, and each side hears the name of the other. No frame
    // has run, so a component must be enabled to get a report but need not have started.
    EXPECT_EQ(hits(), (Journal{hit("A", "Wall"), hit("B", "Bullet")}));
}

TEST_P(DispatchTest, InactiveSideBlocksTheWholeReport) {
    GameObject& bullet = engine.createObject("Bullet");
    GameObject& holder = engine.createObject("Holder");
    GameObject& wall = engine.createObject("Wall", &holder);
    record(bullet, "A");
    record(wall, "B");
    // The wall's own flag stays on; its parent makes it inactive. Even the active bullet then
    // hears nothing, whichever side is passed first.
    holder.setActive(false);

    dispatch(bullet, wall);
    dispatch(wall, bullet);

    EXPECT_TRUE(hits().empty());
}

TEST_P(DispatchTest, DestroyedReceiverGetsNothing) {
    GameObject& bullet = engine.createObject("Bullet");
    GameObject& wall = engine.createObject("Wall");
    GameObject& glass = engine.createObject("Glass");
    Recorder& a = record(bullet, "A");
    record(wall, "B");
    Recorder& shard = record(glass, "G");
    record(glass, "H");
    // Runs after A has its report and before the wall's side is told, so B must be left out.
    a.duringTrigger = [&] { engine.destroy(wall); };
    // G destroys its own object from inside the report, so H, the next component on that object,
    // must not be reached.
    shard.duringTrigger = [&] { engine.destroy(glass); };

    dispatch(bullet, wall);
    dispatch(bullet, glass);
    dispatch(bullet, wall);

    EXPECT_EQ(hits(), (Journal{hit("A", "Wall"), hit("A", "Glass"), hit("G", "Bullet")}));
}

std::string reportName(const ::testing::TestParamInfo<Report>& report) {
    return report.param == Report::Trigger ? "Trigger" : "Contact";
}

INSTANTIATE_TEST_SUITE_P(Reports, DispatchTest, ::testing::Values(Report::Trigger, Report::Contact),
                         reportName);

}  // namespace
}  // namespace engine
