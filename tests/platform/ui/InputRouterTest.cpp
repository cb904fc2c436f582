/*
 * Checks how the InputRouter shares out mouse, touch and key events between the controls on a
 * canvas and the game world. The fixture puts one button on a screen that is otherwise world,
 * counts its clicks and remembers whether "Fire1" went down. Tests feed events in the poll phase
 * of a step and then read those two results, the router's look and capture state, or TouchInput.
 * Capture lags by a frame: a request to aim made after one step takes effect in the next, so tests
 * aim once or twice before they depend on it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/input/TouchInput.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputRouter.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/PlacedWidget.h"

namespace engine {
namespace {

// A 1280x720 screen with one button whose canvas rectangle is centred on
// pixel (200, 100), 80 x 60; everything else is the world.
class InputRouterTest : public ::testing::Test {
protected:
    // The canvas scale is 1 at this size, so the button covers 160 to 240 across and 70 to 130
    // down in screen pixels.
    void SetUp() override {
        engine.setPrefs(std::make_unique<MemoryPrefStore>());
        engine.service<engine::Gui>().setScreenSize(1280, 720);
        canvas = &engine.createObject("Canvas");
        canvas->addComponent<Canvas>();
        GameObject& object = widget("Pause", {200, 100}, {80, 60});
        button = object.addComponent<Button>();
        button->onClick.addListener([this] { ++clicks; });
        engine.step(kFrame);
    }

    // A canvas widget centred on `centre`, drawn above everything made before it.
    GameObject& widget(const char* name, const glm::vec2& centre, const glm::vec2& size,
                       GameObject* parent = nullptr) {
        return testsupport::placedWidget(engine, *(parent ? parent : canvas), name, centre, size);
    }

    // One frame: the feed runs in the poll phase; `aiming` says whether a rig
    // asks for the mouse during it (and so whether the next frame captures).
    void frame(const std::function<void(InputRouter&)>& feed, bool aiming = false) {
        // The hook refers to the caller's `feed` and is cleared after the step so it cannot be
        // called later. The aim request comes after the step, hence it counts for the following
        // one.
        engine.hooks().pollInput = [&] { feed(engine.service<engine::InputRouter>()); };
        engine.step(kFrame);
        engine.hooks().pollInput = nullptr;
        if (aiming) engine.service<engine::InputRouter>().requestAim();
        // GetButtonDown reports a press for the frame it happens in, so it is sampled after each
        // step and kept. A test with several cases has to reset `fired` itself.
        fired = fired || engine.service<engine::TouchInput>().GetButtonDown("Fire1");
    }
    void aim() {
        frame([](InputRouter&) {}, true);
    }
    // Press and release take a frame each, so the router and the button see them as separate
    // events. Passing `aiming` renews the request in both frames and keeps the capture through the
    // click.
    void clickAt(const glm::vec2& at, bool aiming = false) {
        frame([at](InputRouter& in) { in.mouseButton(MouseButton::Left, true, at); }, aiming);
        frame([at](InputRouter& in) { in.mouseButton(MouseButton::Left, false, at); }, aiming);
    }

    static constexpr float kFrame = 1.0f / 60.0f;
    Engine engine;
    GameObject* canvas = nullptr;
    Button* button = nullptr;
    int clicks = 0;
    bool fired = false;
};

// The same point can have two meanings: with a free cursor (200, 100) hits the button, while under
// capture it fires, since the cursor's position no longer selects a control.
TEST_F(InputRouterTest, APressGoesToTheControlUnderTheFreeCursorOrElseToTheWorld) {
    struct Case {
        const char* what;
        glm::vec2 at;
        bool aiming;
        int clicks;
        bool fired;
    };
    const Case cases[] = {
        {"on the button, cursor free", {200, 100}, false, 1, false},
        {"beside the button, cursor free", {400, 400}, false, 0, true},
        {"on the button's place while aiming: the cursor is the cross-hair", {200, 100}, true, 0, true},
    };
    for (const Case& c : cases) {
        clicks = 0;
        fired = false;
        // This one frame places the request, so the press in the next frame already meets a
        // captured cursor.
        if (c.aiming) aim();
        clickAt(c.at, c.aiming);
        EXPECT_EQ(clicks, c.clicks) << c.what;
        EXPECT_EQ(fired, c.fired) << c.what;
        // A frame without a request lets the capture lapse before the next case.
        frame([](InputRouter&) {});
    }
}

// A dialog over the button, 300 x 200 around (250, 150), is what a person sees
// and presses; only one marked see-through lets the press reach what is behind.
TEST_F(InputRouterTest, APressStopsAtWhatIsDrawnUnlessItIsSeeThrough) {
    // `dress` adds the parts under test to a bare placement, and `seeThrough` is the expected
    // answer for both clicks.
    struct Case {
        const char* what;
        std::function<void(GameObject&)> dress;
        bool seeThrough;
    };
    const Case cases[] = {
        {"an image", [](GameObject& o) { o.addComponent<Image>(); }, false},
        {"a text", [](GameObject& o) { o.addComponent<Text>(); }, false},
        {"a raw image", [](GameObject& o) { o.addComponent<RawImage>(); }, false},
        {"an image inside a see-through group",
         [](GameObject& o) {
             o.addComponent<Image>();
             o.addComponent<CanvasGroup>()->blocksRaycasts = false;
         },
         true},
        {"an image marked see-through", [](GameObject& o) { o.addComponent<Image>()->raycastTarget = false; },
         true},
        {"a text marked see-through", [](GameObject& o) { o.addComponent<Text>()->raycastTarget = false; },
         true},
        {"a switched-off image", [](GameObject& o) { o.addComponent<Image>()->setEnabled(false); }, true},
        {"an empty placement", [](GameObject&) {}, true},
    };
    for (const Case& c : cases) {
        // Covers 100 to 400 across and 50 to 250 down, which takes in the whole button. Being made
        // later, it lies above it.
        GameObject& dialog = widget("Dialog", {250, 150}, {300, 200});
        c.dress(dialog);
        clicks = 0;
        fired = false;
        clickAt({200, 100});
        EXPECT_EQ(clicks, c.seeThrough ? 1 : 0) << c.what << " over the button";
        EXPECT_FALSE(fired) << c.what << " over the button";
        // This point is inside the dialog but outside the button. A see-through dialog therefore
        // lets the shot reach the world, and any other swallows it. `fired` was still false after
        // the first click, so what it shows now comes from this one.
        clickAt({350, 200});
        EXPECT_EQ(fired, c.seeThrough) << c.what << " over the world";
        // The dialog is removed and a frame run before the next is made, so that no two dialogs
        // are stacked over the button.
        engine.destroy(dialog);
        frame([](InputRouter&) {});
    }
}

// With the overlay hidden, the button's place counts as world, so the same click fires instead of
// pressing it.
TEST_F(InputRouterTest, WhileAReplayHidesTheCanvasesNothingOnThemTakesAPress) {
    engine.service<engine::Gui>().setOverlayHidden(true);
    clickAt({200, 100});
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(fired);
}

TEST_F(InputRouterTest, APressOnADrawnPartOfAControlPressesTheControlAndARefusedOneStops) {
    GameObject& label = widget("Label", {200, 100}, {80, 60}, &button->gameObject());
    label.addComponent<Text>();
    clickAt({200, 100});
    EXPECT_EQ(clicks, 1) << "the label belongs to its button";
    // A control that is not interactable still takes the press: the count stays at 1 and no shot
    // follows. `fired` is not reset in this test, so the last check covers both clicks.
    button->interactable = false;
    clickAt({200, 100});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(fired) << "a press on a control that refuses it is no shot";
}

// Where a press began decides who gets its release. Begun on the button, it is over for the world
// too, even when let go there; begun on the world, it holds Fire1 until the release, wherever the
// cursor is by then.
TEST_F(InputRouterTest, AReleaseFollowsItsPress) {
    frame([](InputRouter& in) { in.mouseButton(MouseButton::Left, true, {200, 100}); });
    frame([](InputRouter& in) { in.mouseButton(MouseButton::Left, false, {600, 600}); });
    EXPECT_FALSE(fired) << "a press on a control released over the world never fires";
    EXPECT_EQ(clicks, 0) << "and does not click either";
    frame([](InputRouter& in) { in.mouseButton(MouseButton::Left, true, {600, 600}); });
    EXPECT_TRUE(engine.service<engine::TouchInput>().GetButton("Fire1"));
    frame([](InputRouter& in) { in.mouseButton(MouseButton::Left, false, {200, 100}); });
    EXPECT_FALSE(engine.service<engine::TouchInput>().GetButton("Fire1"))
        << "a shot released over a control ends";
    EXPECT_EQ(clicks, 0);
}

TEST_F(InputRouterTest, TheCursorIsCapturedOnlyWhileARigAimsWithFocusAndNoAlt) {
    EXPECT_FALSE(engine.service<engine::InputRouter>().captured()) << "nobody asked";
    // The first frame only leaves a request behind; the second starts with it and captures.
    aim();
    aim();
    EXPECT_TRUE(engine.service<engine::InputRouter>().captured());
    // The rig goes on asking in this frame, so it is Alt alone that frees the cursor.
    frame([](InputRouter& in) { in.key("Left Alt", true); }, true);
    EXPECT_FALSE(engine.service<engine::InputRouter>().captured()) << "Alt frees the cursor at once";
    clickAt({200, 100}, true);
    EXPECT_EQ(clicks, 1) << "so Alt and a click reach a control";
    EXPECT_FALSE(fired);
    frame([](InputRouter& in) { in.key("Left Alt", false); }, true);
    // Capture is checked after one more frame, because the request left with Alt's release takes
    // effect in this one.
    aim();
    EXPECT_TRUE(engine.service<engine::InputRouter>().captured());
    frame([](InputRouter& in) { in.focus(false); }, true);
    aim();
    EXPECT_FALSE(engine.service<engine::InputRouter>().captured())
        << "a window without focus never holds the mouse";
    frame([](InputRouter& in) { in.focus(true); }, true);
    aim();
    EXPECT_TRUE(engine.service<engine::InputRouter>().captured());
    // Two frames are needed: the first still honours the request left by the last aim(), and the
    // second finds none.
    frame([](InputRouter&) {});
    frame([](InputRouter&) {});
    EXPECT_FALSE(engine.service<engine::InputRouter>().captured()) << "a rig that stops aiming frees it";
}

TEST_F(InputRouterTest, OnlyCapturedMotionTurnsTheViewButTheRawAxesAlwaysMove) {
    frame([](InputRouter& in) { in.mouseMotion({40, -10}, {500, 300}); });
    EXPECT_EQ(engine.service<engine::InputRouter>().look(), glm::vec2(0.0f));
    // The raw axis is a tenth of the motion in pixels, so 40 gives 4. Vertical motion also changes
    // sign, because screen y grows downwards: -10 gives +1.
    EXPECT_FLOAT_EQ(engine.service<engine::TouchInput>().GetAxis("Mouse X"), 4.0f);
    EXPECT_FLOAT_EQ(engine.service<engine::TouchInput>().GetAxis("Mouse Y"), 1.0f)
        << "the axis grows upwards";
    // The y is counted from the bottom: 720 - 300 = 420.
    EXPECT_EQ(engine.service<engine::TouchInput>().mousePosition(), glm::vec2(500, 420))
        << "from the lower left";
    aim();
    aim();
    frame(
        [](InputRouter& in) {
            in.mouseMotion({40, -10}, {});
            in.mouseMotion({2, 3}, {});
        },
        true);
    // Motions within one frame add up: 40 + 2 = 42 and -10 + 3 = -7. Unlike the axis, look keeps
    // the pixel scale and the downward y.
    EXPECT_EQ(engine.service<engine::InputRouter>().look(), glm::vec2(42, -7));
}

// A drag that began on the world turns the view by its distance in pixels, here (650 - 600, 380 -
// 400). The second touch starts on the button and moves by (10, 5), staying on it, so it leaves
// the view alone and clicks when lifted.
TEST_F(InputRouterTest, ATouchOnTheWorldAimsByDraggingAndATouchOnAControlDoesNot) {
    frame([](InputRouter& in) { in.touch(3, TouchPhase::Down, {600, 400}); });
    frame([](InputRouter& in) { in.touch(3, TouchPhase::Move, {650, 380}); });
    EXPECT_EQ(engine.service<engine::InputRouter>().look(), glm::vec2(50, -20));
    frame([](InputRouter& in) { in.touch(3, TouchPhase::Up, {650, 380}); });
    frame([](InputRouter& in) { in.touch(4, TouchPhase::Down, {200, 100}); });
    frame([](InputRouter& in) { in.touch(4, TouchPhase::Move, {210, 105}); });
    EXPECT_EQ(engine.service<engine::InputRouter>().look(), glm::vec2(0.0f));
    frame([](InputRouter& in) { in.touch(4, TouchPhase::Up, {210, 105}); });
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(fired) << "touches never fire by themselves";
}

// No release event is fed for the buttons or the key. The loss of focus alone has to end them,
// since a window in the background may not be told when they are let go.
TEST_F(InputRouterTest, LosingTheFocusLetsGoOfEverythingHeld) {
    frame([](InputRouter& in) {
        in.mouseButton(MouseButton::Left, true, {600, 600});
        in.mouseButton(MouseButton::Right, true, {600, 600});
        in.key("R", true);
    });
    frame([](InputRouter& in) { in.focus(false); });
    EXPECT_FALSE(engine.service<engine::TouchInput>().GetButton("Fire1"));
    EXPECT_FALSE(engine.service<engine::TouchInput>().GetButton("Fire2"));
    EXPECT_FALSE(engine.service<engine::TouchInput>().GetKey("R"));
}

}  // namespace
}  // namespace engine
