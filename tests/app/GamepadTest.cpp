/*
 * Plays input scripts on a virtual gamepad against a small live engine and looks at what the
 * rifle, the rig and the buttons did. The fixture builds the scene and runs one frame; play() then
 * parses a script and steps the engine until the script is finished. The tests share the fixture's
 * engine between successive plays, so stick, trigger and button state carries over until a later
 * command releases it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/ScriptedInput.h"
#include "platform/core/Engine.h"
#include "platform/input/Gamepad.h"
#include "platform/input/TouchInput.h"
#include "platform/packages/ScopeGun.h"
#include "platform/packages/ShooterInput.h"
#include "platform/physics/BoxCollider.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Gui.h"
#include "platform/ui/InputRouter.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Modal.h"
#include "support/PlacedWidget.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A player rig with a scope rifle on a canvas with two buttons, played by a
// virtual gamepad through input scripts.
class GamepadTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.setPrefs(std::make_unique<MemoryPrefStore>());
        engine.service<engine::Gui>().setScreenSize(1280, 720);
        GameObject& rig = engine.createObject("Player");
        GameObject& eye = engine.createObject("Camera", &rig);
        eye.setTag("MainCamera");
        eye.addComponent<Camera>();
        gun = engine.createObject("Rifle", &rig).addComponent<ScopeGun>();
        // The tests count shots from here: clip() reads 5 before the first shot and 4 after it.
        gun->clipSize = 5;
        rig_ = rig.addComponent<ShooterInput>();
        rig_->gun = gun;
        rig_->lookYawRange = 180.0f;
        canvas = &engine.createObject("Canvas");
        canvas->addComponent<Canvas>();
        // Runs one frame with the whole rig in place before a test body sends any input.
        engine.step(kFrame);
    }

    // The listener appends the button's name to clicked, so that vector holds the presses in
    // order, with repeats. It captures the fixture, whose engine owns the button.
    Button& button(const std::string& name, const glm::vec2& at, GameObject& parent) {
        Button* made = testsupport::placedWidget(engine, parent, name, at, {160, 60}).addComponent<Button>();
        made->onClick.addListener([this, name] { clicked.push_back(name); });
        return *made;
    }

    // Plays the script to its end, a frame at a time.
    void play(const std::string& source) {
        ScriptedInput runner(engine, InputScript::parse(source, "input/pad.txt"));
        // The cap keeps a script that never finishes from hanging the test. 10000 frames of 1/60 s
        // are about 166 seconds of play, far longer than the scripts here need.
        for (int frame = 0; frame < 10000 && !runner.finished(); ++frame) engine.step(kFrame);
        // A failed assertion leaves play() but not the test that called it, so the checks after
        // the call still run.
        ASSERT_FALSE(runner.failed()) << runner.failure();
    }

    Engine engine;
    // The three pointers refer to objects that the engine above owns; the fixture never deletes
    // them.
    ScopeGun* gun = nullptr;
    ShooterInput* rig_ = nullptr;
    GameObject* canvas = nullptr;
    std::vector<std::string> clicked;
};

TEST_F(GamepadTest, TheRightStickTurnsTheViewThroughItsCurveAndThePlayersSensitivity) {
    struct Case {
        const char* what;
        float tilt;
        int percent;
    };
    // The first row expects no turn at all. The last repeats the half tilt at 200 percent, so its
    // expected turn is twice that of the second row.
    const Case cases[] = {
        {"rest drift inside the dead zone", 0.1f, 100},
        {"half a tilt", 0.5f, 100},
        {"a full tilt", 1.0f, 100},
        {"half a tilt at double sensitivity", 0.5f, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine.prefs().setInt("AimSensitivity", c.percent);
        const float before = rig_->yaw();
        // The stick is held for half a second and then centred, with a short wait so that nothing
        // is still turning when the next case reads its starting yaw.
        play("pad-stick right " + std::to_string(c.tilt) + " 0\nwait 0.5\npad-stick right 0 0\nwait 0.1");
        // Rescales the tilt so that the edge of the dead zone is 0 and a full tilt is 1. A tilt
        // inside the dead zone would come out negative, and is clamped to 0 before pow() sees it.
        const float beyond =
            std::max(0.0f, (c.tilt - StickCurve::kDeadZone) / (1.0f - StickCurve::kDeadZone));
        // The factor 0.5 is the time in seconds the script holds the stick. At 60 frames a second
        // that is 30 frames, so the 10 percent tolerance below allows for about three frames more
        // or less. The small constant added there keeps the tolerance above zero when the expected
        // turn is 0.
        const float expected = std::pow(beyond, StickCurve::kExponent) * StickCurve::kCountsPerSecond * 0.5f *
                               rig_->sensitivity * static_cast<float>(c.percent) / 100.0f;
        EXPECT_NEAR(rig_->yaw() - before, expected, expected * 0.1f + 1e-4f);
    }
}

TEST_F(GamepadTest, PushingTheStickUpLooksUpUnlessThePlayerInvertsIt) {
    for (const int inverted : {0, 1}) {
        SCOPED_TRACE(inverted);
        engine.prefs().setInt("InvertY", inverted);
        const float before = rig_->pitch();
        // Up is negative on the stick's Y axis. Without inversion the pitch must fall by more than
        // 0.5; with it the change is multiplied by -1, so the pitch must rise by more than 0.5.
        play("pad-stick right 0 -0.8\nwait 0.2\npad-stick right 0 0");
        // Positive pitch looks down.
        EXPECT_LT((rig_->pitch() - before) * (inverted ? -1.0f : 1.0f), -0.5f);
    }
}

TEST_F(GamepadTest, TriggersFireAndScopeAndShouldersZoom) {
    play("pad-trigger right 0.4\nwait 0.1");
    EXPECT_EQ(gun->clip(), 5) << "a light touch short of the press point does not fire";
    // Press and release have different thresholds. The pull to 0.9 fires, and easing to 0.35 does
    // not count as letting go, so the clip goes from 5 to 4 and stays there.
    play("pad-trigger right 0.9\nwait 0.05\npad-trigger right 0.35\nwait 0.05");
    EXPECT_EQ(gun->clip(), 4) << "still held above the release point: one shot, the bolt holds the rest";
    // The right trigger is let go first so that it cannot fire again. The scope is checked after
    // the left trigger has been released, not while it is held.
    play("pad-trigger right 0\npad-trigger left 1\nwait 0.05\npad-trigger left 0");
    EXPECT_TRUE(gun->scoped());
    // Two presses in and one out leave a net change of one step.
    play("pad-button rightshoulder\npad-button rightshoulder\npad-button leftshoulder");
    EXPECT_EQ(rig_->rememberedZoom(), 1);
}

TEST_F(GamepadTest, TheTriggersAndShouldersActWhateverKeysTheirActionsAreBoundTo) {
    auto& bindings = engine.service<KeyBindings>();
    // With the actions moved to other keys, a trigger that worked by imitating a fixed key or
    // mouse button would no longer reach them.
    bindings.bind(KeyBindings::Action::Fire, "F");
    bindings.bind(KeyBindings::Action::Scope, "G");
    play(
        "pad-trigger left 1\nwait 0.05\npad-trigger left 0\npad-trigger right 1\nwait 0.05\npad-trigger "
        "right 0");
    EXPECT_TRUE(gun->scoped());
    EXPECT_EQ(gun->clip(), 4);
    bindings.bind(KeyBindings::Action::ZoomIn, "E");
    bindings.bind(KeyBindings::Action::ZoomOut, "Q");
    play("pad-button rightshoulder\npad-button rightshoulder\npad-button leftshoulder");
    EXPECT_EQ(rig_->rememberedZoom(), 1) << "the shoulders zoom with the zoom keys moved off the wheel";
    bindings.bind(KeyBindings::Action::HoldBreath, "B");
    play("pad-button-down leftstick\nwait 0.05");
    EXPECT_TRUE(gun->holdingBreath()) << "the left stick pressed in holds the breath";
    play("pad-button-up leftstick\nwait 0.05");
    EXPECT_FALSE(gun->holdingBreath());
}

TEST_F(GamepadTest, UnderAModalTheTriggersAndStickLeaveTheWorldAndBClosesIt) {
    GameObject& pause = testsupport::placedWidget(engine, *canvas, "Pause", {640, 360}, {600, 400});
    // The listener hides the panel, which lets activeSelf() tell at the end whether the b button
    // closed it.
    pause.addComponent<Modal>()->onClose.addListener([&pause] { pause.setActive(false); });
    button("Resume", {640, 360}, pause);
    engine.step(kFrame);
    // Read after the frame in which the modal appeared, so that whatever that frame did to the
    // view is not blamed on the stick.
    const float yaw = rig_->yaw();
    play("pad-stick right 1 0\npad-trigger right 1\nwait 0.2\npad-stick right 0 0\npad-trigger right 0");
    EXPECT_EQ(gun->clip(), 5);
    // Compared exactly, not within a tolerance: under the modal the stick must not turn the view
    // even slightly.
    EXPECT_EQ(rig_->yaw(), yaw);
    play("pad-button-down leftstick\nwait 0.05");
    // Asks the input layer and not the rifle, so the press has to be held back before it becomes a
    // virtual button.
    EXPECT_FALSE(engine.service<TouchInput>().GetButton(KeyBindings::kPadHoldBreath))
        << "no breath under a modal";
    play("pad-button-up leftstick\npad-button b");
    EXPECT_FALSE(pause.activeSelf());
}

TEST_F(GamepadTest, TheDpadWalksAMenuAndAPressesTheFocusedButton) {
    GameObject& menu = testsupport::placedWidget(engine, *canvas, "Menu", {640, 360}, {1280, 720});
    button("Play", {640, 200}, menu);
    button("Settings", {640, 300}, menu);
    button("Exit", {640, 400}, menu);
    rig_->gameObject().setActive(false);
    engine.step(kFrame);  // the cursor the rig held is freed the frame after
    play("pad-button a");
    EXPECT_TRUE(engine.service<engine::InputRouter>().focusedRect().has_value());
    EXPECT_TRUE(clicked.empty()) << "the first A shows the focus and presses nothing";
    // Starting on Play, the focus goes down to Settings, down to Exit and back up to Settings,
    // where A presses it. Going down twice and up once shows that both directions work.
    play("pad-button dpdown\npad-button dpdown\npad-button dpup\npad-button a");
    EXPECT_EQ(clicked, std::vector<std::string>{"Settings"});
}

}  // namespace
}  // namespace engine
