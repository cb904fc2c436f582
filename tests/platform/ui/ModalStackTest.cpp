/*
 * Checks how open modal dialogs stand between the player's input and both the widgets below and
 * the game. Showing a dialog puts its Modal on top of the stack and hiding it takes it off; Esc
 * and pointer presses go to the topmost one. Tests feed raw events through the InputRouter one
 * frame at a time, then read three records: the names of clicked buttons in heard, and the flags
 * fired and escapeReachedGame for input that got through to the game. The last test covers the
 * captured cursor, which an open modal releases.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/input/TouchInput.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputRouter.h"
#include "platform/ui/Modal.h"
#include "platform/ui/ModalStack.h"
#include "platform/ui/ObjectSwitch.h"
#include "platform/ui/RectTransform.h"
#include "support/PlacedWidget.h"

namespace engine {
namespace {

// A 1280x720 screen: a "Behind" button at (200, 100), and two modal dialogs
// (switched off) that close through an ObjectSwitch, as a scene binds them.
class ModalStackTest : public ::testing::Test {
protected:
    // The canvas comes first because the button and both dialogs are placed under it. One empty
    // frame then runs with the dialogs hidden, before any test body feeds input.
    void SetUp() override {
        engine.setPrefs(std::make_unique<MemoryPrefStore>());
        engine.service<engine::Gui>().setScreenSize(1280, 720);
        canvas = &engine.createObject("Canvas");
        canvas->addComponent<Canvas>();
        button(*canvas, "Behind", {200, 100});
        help = &dialog("Help", {640, 360});
        confirm = &dialog("Confirm", {900, 500});
        frame([](InputRouter&) {});
    }

    GameObject& placed(GameObject& parent, const std::string& name, const glm::vec2& centre,
                       const glm::vec2& size) {
        return testsupport::placedWidget(engine, parent, name, centre, size);
    }
    // The listener outlives this call, so it holds its own copy of name. The trailing space keeps
    // successive clicks apart in heard.
    void button(GameObject& parent, const std::string& name, const glm::vec2& centre) {
        GameObject& object = placed(parent, name, centre, {80, 60});
        object.addComponent<Button>()->onClick.addListener([this, name] { heard += name + " "; });
    }
    // A small panel whose close binding hides it; its "OK" button sits in its middle.
    GameObject& dialog(const std::string& name, const glm::vec2& centre) {
        GameObject& panel = placed(*canvas, name, centre, {300, 200});
        panel.addComponent<Image>();
        // The switch sits on an object of its own, outside the panel it hides. The binding below
        // finds it by component and method name, so closing the modal runs Hide and deactivates
        // the panel.
        GameObject& closer = engine.createObject(name + "Switch");
        closer.addComponent<ObjectSwitch>()->target = &panel;
        panel.addComponent<Modal>()->onClose.bindings().push_back({&closer, "ObjectSwitch", "Hide", {}});
        // Placed relative to the panel: (150, 100) is the middle of 300x200. Help's OK therefore
        // lies at (640, 360) on screen and Confirm's at (900, 500), the same points as the panel
        // centres that the tests click.
        GameObject& ok = placed(panel, "OK", {150, 100}, {80, 60});
        ok.addComponent<Button>()->onClick.addListener([this, name] { heard += name + "/OK "; });
        panel.setActive(false);
        return panel;
    }

    // With aiming set, the request is made after the step, so it counts towards the next frame. A
    // test needs two such frames before the cursor is captured.
    void frame(const std::function<void(InputRouter&)>& feed, bool aiming = false) {
        engine.hooks().pollInput = [&] { feed(engine.service<engine::InputRouter>()); };
        engine.step(kFrame);
        engine.hooks().pollInput = nullptr;
        if (aiming) engine.service<engine::InputRouter>().requestAim();
    }
    void clickAt(const glm::vec2& at) {
        frame([at](InputRouter& in) { in.mouseButton(MouseButton::Left, true, at); });
        // Sampled between press and release, while the button is still down. The flag only
        // accumulates, so a test that clicks repeatedly has to reset it.
        fired = fired || input().GetButton("Fire1");
        frame([at](InputRouter& in) { in.mouseButton(MouseButton::Left, false, at); });
    }
    void escape() {
        frame([](InputRouter& in) { in.key("Escape", true); });
        // Read straight after the press, because a key counts as going down for a single frame.
        // The release that follows lets the next call register as a new press.
        escapeReachedGame = input().GetKeyDown("Escape");
        frame([](InputRouter& in) { in.key("Escape", false); });
    }
    TouchInput& input() { return engine.service<engine::TouchInput>(); }
    ModalStack& modals() { return engine.service<engine::ModalStack>(); }

    static constexpr float kFrame = 1.0f / 60.0f;
    Engine engine;
    GameObject* canvas = nullptr;
    GameObject* help = nullptr;
    GameObject* confirm = nullptr;
    std::string heard;
    bool fired = false;
    bool escapeReachedGame = false;
};

TEST_F(ModalStackTest, TheLastShownIsOnTopAndEscClosesTheTopmostFirst) {
    help->setActive(true);
    confirm->setActive(true);
    EXPECT_EQ(modals().top(), confirm->getComponent<Modal>());
    escape();
    EXPECT_FALSE(escapeReachedGame) << "the modal took Esc";
    EXPECT_FALSE(confirm->activeSelf());
    EXPECT_TRUE(help->activeSelf());
    // Hiding and showing a dialog moves it to the top. Help is first reopened beneath the newly
    // shown Confirm, then reopened once more above it, so the two Esc presses close Help and then
    // Confirm.
    help->setActive(false);
    help->setActive(true);
    confirm->setActive(true);
    help->setActive(false);
    help->setActive(true);
    EXPECT_EQ(modals().top(), help->getComponent<Modal>()) << "shown again, it comes back on top";
    escape();
    escape();
    EXPECT_FALSE(help->activeSelf());
    EXPECT_FALSE(confirm->activeSelf());
    EXPECT_TRUE(modals().empty());
    escape();
    EXPECT_TRUE(escapeReachedGame) << "with no modal open Esc is the game's";
}

TEST_F(ModalStackTest, AModalWithoutACloseBindingKeepsEscAndStaysOpen) {
    // Esc closes a modal only through its onClose bindings. With none left nothing hides the
    // panel, yet the key is still consumed.
    help->getComponent<Modal>()->onClose.bindings().clear();
    help->setActive(true);
    escape();
    EXPECT_TRUE(help->activeSelf());
    EXPECT_FALSE(escapeReachedGame) << "nor does Esc reach the game below it";
}

TEST_F(ModalStackTest, OnlyTheTopmostModalTakesPressesAndTheWorldGetsNone) {
    help->setActive(true);
    confirm->setActive(true);
    struct Case {
        const char* what;
        glm::vec2 at;
        std::string heard;
    };
    // The points are chosen so that the dialogs do not cover each other's buttons. Confirm spans
    // 750 to 1050 across, so Help's button at 640 is in plain view and is silent only because its
    // modal is not the topmost.
    const Case cases[] = {
        {"the button behind both", {200, 100}, ""},
        {"the lower modal's button", {640, 360}, ""},
        {"the world", {1200, 40}, ""},
        {"the topmost modal's button", {900, 500}, "Confirm/OK "},
    };
    for (const Case& c : cases) {
        // Both records build up across clicks, so they are cleared for each case.
        heard.clear();
        fired = false;
        clickAt(c.at);
        EXPECT_EQ(heard, c.heard) << c.what;
        EXPECT_FALSE(fired) << c.what;
    }
    frame([](InputRouter& in) {
        in.mouseButton(MouseButton::Right, true, {1200, 40});
        in.wheel(2.0f);
    });
    EXPECT_FALSE(input().GetButton("Fire2")) << "no scope under a modal";
    EXPECT_EQ(engine.service<engine::InputRouter>().zoomNotches(), 0) << "no zoom under a modal";
    confirm->setActive(false);
    help->setActive(false);
    heard.clear();
    clickAt({200, 100});
    EXPECT_EQ(heard, "Behind ") << "closed modals let go";
}

TEST_F(ModalStackTest, AnOpenModalFreesTheAimingCursorSoItsButtonsCanBeClicked) {
    // The first frame only leaves a request behind; the second acts on it and captures the cursor.
    frame([](InputRouter&) {}, true);
    frame([](InputRouter&) {}, true);
    ASSERT_TRUE(engine.service<engine::InputRouter>().captured());
    help->setActive(true);
    EXPECT_FALSE(engine.service<engine::InputRouter>().captured()) << "at once, not a frame later";
    // Aiming is still requested in these frames, which shows that the open modal outweighs the
    // request and not that the request has lapsed.
    frame([](InputRouter& in) { in.mouseMotion({5, 5}, {640, 360}); }, true);
    EXPECT_EQ(engine.service<engine::InputRouter>().look(), glm::vec2(0.0f)) << "motion moves the cursor";
    frame([](InputRouter& in) { in.mouseButton(MouseButton::Left, true, {640, 360}); }, true);
    EXPECT_FALSE(input().GetButton("Fire1")) << "the click meant for OK is no shot";
    frame([](InputRouter& in) { in.mouseButton(MouseButton::Left, false, {640, 360}); }, true);
    EXPECT_EQ(heard, "Help/OK ");
    help->setActive(false);
    // Capture does not return with setActive alone; a frame has to run with an aim request
    // pending.
    frame([](InputRouter&) {}, true);
    EXPECT_TRUE(engine.service<engine::InputRouter>().captured()) << "the rig gets the mouse back";
}

}  // namespace
}  // namespace engine
