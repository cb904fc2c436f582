/*
 * Drives the key bindings through a stepped Engine and checks which input each action ends up
 * with. A binding changes here by a direct bind, by stored preferences followed by a reload, or by
 * a listen that captures an event fed through the InputRouter. After such changes expectWhole
 * checks the set as a whole, including that the store agrees with the live bindings. The last test
 * looks from the other side: how pressed and held state and the captured cursor follow inputs that
 * have been rebound.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/core/Engine.h"
#include "platform/input/TouchInput.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/ui/Gui.h"
#include "platform/ui/InputRouter.h"
#include "platform/ui/KeyBindings.h"

namespace engine {
namespace {

using Action = KeyBindings::Action;
using Outcome = KeyBindings::Outcome;

class KeyBindingsTest : public ::testing::Test {
protected:
    // The tests read bindings back from the preference store, so each starts with an empty one in
    // memory, installed before the bindings are first asked for.
    void SetUp() override {
        engine.setPrefs(std::make_unique<MemoryPrefStore>());
        engine.service<engine::Gui>().setScreenSize(1280, 720);
    }
    KeyBindings& keys() { return engine.service<engine::KeyBindings>(); }
    // Runs one step of 1/60 second with feed called in the poll phase. The hook refers to feed by
    // reference, so it is cleared before returning; later steps, such as those of stepSeconds,
    // then run without input.
    void frame(const std::function<void(InputRouter&)>& feed) {
        engine.hooks().pollInput = [&] { feed(engine.service<engine::InputRouter>()); };
        engine.step(1.0f / 60.0f);
        engine.hooks().pollInput = nullptr;
    }
    // Every action holds an input of its own, and the profile holds the same.
    void expectWhole() {
        std::set<std::string> inputs;
        for (Action action : KeyBindings::kActions) {
            EXPECT_TRUE(KeyBindings::accepts(action, keys().input(action))) << KeyBindings::name(action);
            inputs.insert(keys().input(action));
        }
        // The set drops duplicates, so two actions sharing an input would leave it smaller than
        // the number of actions.
        EXPECT_EQ(inputs.size(), KeyBindings::kActionCount) << "no input is shared or lost";
        std::map<Action, std::string> held;
        for (Action action : KeyBindings::kActions) held[action] = keys().input(action);
        // The live bindings are copied before this call because it replaces them with what the
        // store yields. A change that was never saved would show up as a difference below.
        keys().reload();
        for (Action action : KeyBindings::kActions) EXPECT_EQ(keys().input(action), held[action]);
    }

    Engine engine;
};

TEST_F(KeyBindingsTest, AKeyTakenIsSwappedWithItsHolderUnlessThatLeavesTheHolderWithoutOne) {
    struct Case {
        Action action;
        const char* input;
        Outcome outcome;
        // What each side holds afterwards. For a refusal actionGets is the input the action keeps,
        // and otherGets is read only when other is set.
        std::string actionGets, otherGets;
        std::optional<Action> other;
    };
    // A swap hands the asking action's old input to the holder: Fire asks for R, so Reload gets
    // Mouse Left. Fire asking for Left Alt is refused because FreeCursor would be left with Mouse
    // Left, which it cannot take; the change still names FreeCursor as the holder. Asking for the
    // input an action already has counts as Bound.
    const Case cases[] = {
        {Action::Fire, "F", Outcome::Bound, "F", "", std::nullopt},
        {Action::Fire, "R", Outcome::Swapped, "R", "Mouse Left", Action::Reload},
        {Action::ZoomIn, "Wheel Down", Outcome::Swapped, "Wheel Down", "Wheel Up", Action::ZoomOut},
        {Action::FreeCursor, "R", Outcome::Swapped, "R", "Left Alt", Action::Reload},
        {Action::Reload, "R", Outcome::Bound, "R", "", std::nullopt},
        {Action::Fire, "Left Alt", Outcome::Refused, "Mouse Left", "Left Alt", Action::FreeCursor},
        {Action::FreeCursor, "Mouse Middle", Outcome::Refused, "Left Alt", "", std::nullopt},
        {Action::FreeCursor, "Wheel Up", Outcome::Refused, "Left Alt", "", std::nullopt},
        {Action::Help, "", Outcome::Refused, "H", "", std::nullopt},
        {Action::Help, "Tab\n", Outcome::Refused, "H", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(KeyBindings::name(c.action)) + " on " + c.input);
        // Cases would otherwise build on each other's swaps, and the expected inputs are all
        // worked out from the defaults.
        keys().resetToDefaults();
        const KeyBindings::Change change = keys().bind(c.action, c.input);
        EXPECT_EQ(change.outcome, c.outcome);
        EXPECT_EQ(change.other, c.other);
        EXPECT_EQ(keys().input(c.action), c.actionGets);
        if (c.other) {
            EXPECT_EQ(keys().input(*c.other), c.otherGets);
        }
        expectWhole();
    }
}

TEST_F(KeyBindingsTest, DamagedOrSharedStoredInputsFallBackToTheirDefaults) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> stored;
        std::map<Action, std::string> read;
    };
    // Sharing is judged over the whole set, with defaults standing in for keys that are not
    // stored. Fire stored as R clashes with Reload's default R and falls back, while the same R is
    // kept once Reload is stored as Mouse Left. If both are stored as F, both fall back.
    const Case cases[] = {
        {"a key of the player's", {{"PauseKey", "P"}}, {{Action::Pause, "P"}}},
        {"empty", {{"FireKey", ""}}, {{Action::Fire, "Mouse Left"}}},
        {"a control character", {{"HelpKey", "H\x01"}}, {{Action::Help, "H"}}},
        {"too long", {{"HelpKey", std::string(40, 'x')}}, {{Action::Help, "H"}}},
        {"a mouse button to hold the cursor free",
         {{"FreeCursorKey", "Mouse Left"}},
         {{Action::FreeCursor, "Left Alt"}, {Action::Fire, "Mouse Left"}}},
        {"another action's default",
         {{"FireKey", "R"}},
         {{Action::Fire, "Mouse Left"}, {Action::Reload, "R"}}},
        {"twice, both off their defaults",
         {{"FireKey", "F"}, {"ReloadKey", "F"}},
         {{Action::Fire, "Mouse Left"}, {Action::Reload, "R"}}},
        {"a whole swap",
         {{"FireKey", "R"}, {"ReloadKey", "Mouse Left"}},
         {{Action::Fire, "R"}, {Action::Reload, "Mouse Left"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the previous case's keys, so that actions a case does not store are read at their
        // defaults.
        engine.prefs().deleteAll();
        for (const auto& [key, value] : c.stored) engine.prefs().setString(key, value);
        keys().reload();
        for (const auto& [action, input] : c.read) EXPECT_EQ(keys().input(action), input);
        expectWhole();
    }
}

TEST_F(KeyBindingsTest, AListenTakesTheNextKeyButtonOrNotchAndNothingElseSeesIt) {
    TouchInput& devices = engine.service<engine::TouchInput>();
    // Listening ends as soon as an acceptable input arrives. That input is bound and withheld from
    // the devices, so the press that chooses a key does not also act in the game.
    keys().listen(Action::Reload);
    frame([](InputRouter& in) { in.key("F", true); });
    EXPECT_EQ(keys().input(Action::Reload), "F");
    EXPECT_FALSE(devices.GetKeyDown("F")) << "the key went to the listen";
    EXPECT_FALSE(keys().listening());

    // A captured input follows the same swap rule as bind: Scope takes Mouse Left and Fire
    // receives Scope's former Mouse Right.
    keys().listen(Action::Scope);
    frame([](InputRouter& in) { in.mouseButton(MouseButton::Left, true, {600, 400}); });
    frame([](InputRouter& in) { in.mouseButton(MouseButton::Left, false, {600, 400}); });
    EXPECT_EQ(keys().input(Action::Scope), "Mouse Left");
    EXPECT_EQ(keys().input(Action::Fire), "Mouse Right");

    // The notch is spent on the binding, so the router counts no zoom for that frame.
    keys().listen(Action::ZoomOut);
    frame([](InputRouter& in) { in.wheel(1.0f); });
    EXPECT_EQ(keys().input(Action::ZoomOut), "Wheel Up");
    EXPECT_EQ(engine.service<engine::InputRouter>().zoomNotches(), 0);

    // FreeCursor does not accept the middle button, so the listen stays open and the next frame's
    // Escape answers it. Pause held Escape and gets Left Alt in exchange.
    keys().listen(Action::FreeCursor);
    frame([](InputRouter& in) { in.mouseButton(MouseButton::Middle, true, {600, 400}); });
    EXPECT_EQ(keys().listening(), Action::FreeCursor) << "a button it cannot take leaves the listen open";
    frame([](InputRouter& in) { in.key("Escape", true); });
    EXPECT_EQ(keys().input(Action::FreeCursor), "Escape");
    EXPECT_EQ(keys().input(Action::Pause), "Left Alt");

    keys().listen(Action::Help);
    // Steps half a second past the limit so that rounding over many small frames cannot leave the
    // listen open. The Q that follows then reaches the devices and Help keeps H.
    engine.stepSeconds(static_cast<float>(KeyBindings::kListenSeconds) + 0.5f);
    EXPECT_FALSE(keys().listening()) << "an unanswered listen ends";
    frame([](InputRouter& in) { in.key("Q", true); });
    EXPECT_EQ(keys().input(Action::Help), "H");
    EXPECT_TRUE(devices.GetKeyDown("Q"));
    expectWhole();
}

TEST_F(KeyBindingsTest, TheRouterAndReadersFollowTheBoundInputs) {
    keys().bind(Action::Fire, "F");
    keys().bind(Action::FreeCursor, "Q");
    frame([](InputRouter& in) { in.key("F", true); });
    EXPECT_TRUE(keys().pressed(Action::Fire));
    EXPECT_TRUE(keys().held(Action::Fire));
    // Only the mouse button is fed here. F stays down from the frame before, since a key holds its
    // state until a release is fed.
    frame([](InputRouter& in) { in.mouseButton(MouseButton::Left, true, {600, 400}); });
    EXPECT_TRUE(keys().held(Action::Fire)) << "F is still down";
    frame([](InputRouter& in) {
        in.key("F", false);
        in.mouseButton(MouseButton::Left, false, {600, 400});
    });
    EXPECT_FALSE(keys().held(Action::Fire)) << "the left button no longer fires";

    InputRouter& router = engine.service<engine::InputRouter>();
    // The aim request is renewed before each frame, so a cursor found free below was freed by the
    // key and not by a lapsed request.
    router.requestAim();
    frame([](InputRouter&) {});
    router.requestAim();
    frame([](InputRouter& in) { in.key("Left Alt", true); });
    EXPECT_TRUE(router.captured()) << "Alt frees the cursor no more";
    router.requestAim();
    frame([](InputRouter& in) { in.key("Q", true); });
    EXPECT_FALSE(router.captured()) << "the key bound to free it does";
}

}  // namespace
}  // namespace engine
