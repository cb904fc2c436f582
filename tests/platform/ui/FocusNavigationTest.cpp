/*
 * Checks keyboard focus: which control a navigation key moves to, when the focus is shown, and
 * which keys the focused control takes from the game. A fixture builds a panel of buttons and
 * records each click by name. Tests feed key and mouse events to the InputRouter during the poll
 * phase of an engine step, then ask which button's rectangle the focus frames. State carries over
 * from key to key within a test, so tests that run several cases in one fixture first hide the
 * focus with a mouse press on empty space.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/TouchInput.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/InputRouter.h"
#include "platform/ui/Modal.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "support/PlacedWidget.h"

namespace engine {
namespace {

// Must equal the size given to Gui in SetUp, because focused() compares rectangles computed for
// this size with the router's.
const glm::vec2 kScreen{1280, 720};

// A panel of buttons in two rows, with controls that must never take the focus:
//   A(200,100)  B(400,100)  C(600,100)  Off(800,100, not interactable)
//   D(200,305)  E(400,300)  Hidden(600,300, inactive)  Covered(800,300, under a picture)
class FocusNavigationTest : public ::testing::Test {
protected:
    // Builds the panel once per test. At 1280x720 the canvas scale is 1, so the positions are
    // screen pixels.
    void SetUp() override {
        engine.setPrefs(std::make_unique<MemoryPrefStore>());
        engine.service<engine::Gui>().setScreenSize(1280, 720);
        canvas = &engine.createObject("Canvas");
        canvas->addComponent<Canvas>();
        for (const auto& [name, at] : std::vector<std::pair<std::string, glm::vec2>>{{"A", {200, 100}},
                                                                                     {"B", {400, 100}},
                                                                                     {"C", {600, 100}},
                                                                                     {"Off", {800, 100}},
                                                                                     {"D", {200, 305}},
                                                                                     {"E", {400, 300}},
                                                                                     {"Hidden", {600, 300}},
                                                                                     {"Covered", {800, 300}}})
            button(name, at, *canvas);
        buttons["Off"]->interactable = false;
        buttons["Hidden"]->gameObject().setActive(false);
        // Made after the buttons and so drawn above them. Its 150x100 area hides the whole 120x60
        // button "Covered".
        testsupport::placedWidget(engine, *canvas, "Cover", {800, 300}, {150, 100}).addComponent<Image>();
        engine.step(kFrame);
    }

    // Registers the button under its name for focused() and records its clicks. Names must be
    // unique within a test, as a repeated one would replace the earlier entry.
    Button* button(const std::string& name, const glm::vec2& at, GameObject& parent) {
        Button* made = testsupport::placedWidget(engine, parent, name, at, {120, 60}).addComponent<Button>();
        made->onClick.addListener([this, name] { clicked.push_back(name); });
        buttons[name] = made;
        return made;
    }

    void frame(const std::function<void(InputRouter&)>& feed) {
        // The hook refers to `feed`, which lives only as long as this call, so it is cleared again
        // after the step.
        engine.hooks().pollInput = [&] { feed(engine.service<engine::InputRouter>()); };
        engine.step(kFrame);
        engine.hooks().pollInput = nullptr;
    }
    // A key's press and release, a frame each, as a person types it.
    void tap(const std::string& key) {
        frame([&](InputRouter& in) { in.key(key, true); });
        frame([&](InputRouter& in) { in.key(key, false); });
    }
    void taps(const std::vector<std::string>& keys) {
        for (const std::string& key : keys) tap(key);
    }

    // The button the drawn focus frames; empty when none.
    std::string focused() {
        // Finds the button by comparing the top-left corner exactly, which works while no two
        // active buttons share a corner. "?" means that something is focused which is not in
        // `buttons`, such as a slider or a text field.
        const auto rect = engine.service<engine::InputRouter>().focusedRect();
        if (!rect) return "";
        for (const auto& [name, made] : buttons) {
            if (!made->gameObject().activeInHierarchy()) continue;
            const auto drawn = Canvas::drawnRect(engine, made->gameObject(), kScreen);
            if (drawn && drawn->x == rect->x && drawn->y == rect->y) return name;
        }
        return "?";
    }

    static constexpr float kFrame = 1.0f / 60.0f;
    Engine engine;
    GameObject* canvas = nullptr;
    std::map<std::string, Button*> buttons;
    std::vector<std::string> clicked;
};

// Reading order goes row by row, A B C D E, so the sixth Tab is back at A. D comes before E
// although it lies 5 pixels lower: such a small difference still counts as one row. Off, Hidden
// and Covered are passed over, so Right from C stays at C, and Down from C goes to E, not to the
// inactive button straight below.
TEST_F(FocusNavigationTest, KeysWalkTheReachableButtonsInReadingOrderAndByDirection) {
    struct Case {
        const char* what;
        std::vector<std::string> keys;
        std::string focused;
    };
    const Case cases[] = {
        {"nothing is focused before a navigation key", {}, ""},
        {"the first key focuses the first in reading order", {"Down"}, "A"},
        {"Tab walks the rows, skipping what cannot be clicked", {"Tab", "Tab", "Tab", "Tab"}, "D"},
        {"Tab wraps round", {"Tab", "Tab", "Tab", "Tab", "Tab", "Tab"}, "A"},
        {"Shift+Tab walks back and wraps", {"Tab", "Left Shift", "Tab"}, "E"},
        {"an arrow follows the row", {"Tab", "Right", "Right"}, "C"},
        {"an arrow stops at the edge rather than reaching a refused button",
         {"Tab", "Right", "Right", "Right"},
         "C"},
        {"down goes to the nearest below, not the diagonal", {"Tab", "Right", "Down"}, "E"},
        {"from the row's end, down takes the closest below", {"Tab", "Right", "Right", "Down"}, "E"},
        {"up comes back", {"Tab", "Down", "Up"}, "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one fixture. A press on empty space hides the focus, so each case starts
        // with none.
        engine.service<engine::InputRouter>().mouseButton(MouseButton::Left, true, {1200, 700});
        engine.service<engine::InputRouter>().mouseButton(MouseButton::Left, false, {1200, 700});
        for (const std::string& key : c.keys) {
            // Shift is held through the next key, as a person's finger is.
            if (key == "Left Shift")
                frame([](InputRouter& in) { in.key("Left Shift", true); });
            else
                tap(key);
        }
        // Releases Shift for the next case. It also gives the case without keys a frame to run in.
        frame([](InputRouter& in) { in.key("Left Shift", false); });
        EXPECT_EQ(focused(), c.focused);
    }
    EXPECT_TRUE(clicked.empty()) << "moving the focus presses nothing";
}

// The hub's shape: one wide button over a row of four over a row of five, the
// middle of the five under the wide one.
TEST_F(FocusNavigationTest, ArrowsGoToTheNextRowNeverOverItAndStayInTheirRow) {
    // Takes the fixture's own buttons out of play, so that only the hub's can be reached.
    canvas->setActive(false);
    GameObject& hub = engine.createObject("Hub");
    hub.addComponent<Canvas>();
    // Play is widened to cover 460 to 820 across, while the other hub buttons keep their 120
    // pixels.
    button("Play", {640, 100}, hub)->gameObject().getComponent<RectTransform>()->sizeDelta = {360, 90};
    const char* middle[] = {"Showroom", "Squad", "Inventory", "Shop"};
    for (int i = 0; i < 4; ++i) button(middle[i], {265.0f + 250.0f * static_cast<float>(i), 250}, hub);
    const char* bottom[] = {"Sound", "Rate", "Privacy", "Settings", "Exit"};
    for (int i = 0; i < 5; ++i) button(bottom[i], {180.0f + 230.0f * static_cast<float>(i), 400}, hub);
    engine.step(kFrame);
    struct Case {
        std::vector<std::string> keys;
        std::string focused;
    };
    // Centres decide between neighbours in the next row. Below Play at x 640, Squad at 515 and
    // Inventory at 765 are equally far, and the left one wins; Privacy, straight below but two
    // rows down, is not taken. From Squad, Rate at 410 is 105 away and Privacy 125, so Down picks
    // Rate. Up from Showroom reaches Play although the two do not overlap across. In the last case
    // Left at the row's end stays on Sound.
    const Case cases[] = {
        {{"Tab", "Down"}, "Squad"},
        {{"Tab", "Down", "Down"}, "Rate"},
        {{"Tab", "Down", "Down", "Right", "Right", "Right"}, "Exit"},
        {{"Tab", "Down", "Down", "Right", "Right", "Right", "Up"}, "Shop"},
        {{"Tab", "Down", "Left", "Up"}, "Play"},
        {{"Tab", "Down", "Left", "Down", "Left"}, "Sound"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys.size());
        engine.service<engine::InputRouter>().mouseButton(MouseButton::Left, true, {1270, 710});
        engine.service<engine::InputRouter>().mouseButton(MouseButton::Left, false, {1270, 710});
        taps(c.keys);
        EXPECT_EQ(focused(), c.focused);
    }
}

// Return belongs to the game until a focus is shown. Afterwards the focused button takes it and
// handles it as a mouse press: down presses, release clicks.
TEST_F(FocusNavigationTest, EnterAndSpacePressTheFocusedButtonOnlyOnceTheFocusIsShown) {
    TouchInput& input = engine.service<engine::TouchInput>();
    frame([](InputRouter& in) { in.key("Return", true); });
    EXPECT_TRUE(input.GetKeyDown("Return")) << "with no focus the key is the game's";
    frame([](InputRouter& in) { in.key("Return", false); });
    EXPECT_TRUE(clicked.empty());

    taps({"Tab", "Tab"});
    frame([](InputRouter& in) { in.key("Return", true); });
    EXPECT_FALSE(input.GetKeyDown("Return")) << "the focus took the key";
    EXPECT_TRUE(buttons["B"]->pressed) << "held down like a mouse press";
    EXPECT_TRUE(clicked.empty()) << "the click comes with the release";
    frame([](InputRouter& in) { in.key("Return", false); });
    EXPECT_EQ(clicked, std::vector<std::string>{"B"});

    // Down from B reaches E, which also shows that the focus outlived the click; started afresh,
    // Down would have gone to A.
    taps({"Down", "Space"});
    EXPECT_EQ(clicked, (std::vector<std::string>{"B", "E"}));
}

// The focus can vanish in two ways, by a mouse press or because its control is deactivated. In
// both, Return must click nothing and the next navigation key starts at the first button again.
TEST_F(FocusNavigationTest, AMousePressHidesTheFocusAndAHiddenFocusPressesNothing) {
    taps({"Tab", "Tab"});
    ASSERT_EQ(focused(), "B");
    frame([](InputRouter& in) { in.mouseButton(MouseButton::Left, true, {1200, 700}); });
    frame([](InputRouter& in) { in.mouseButton(MouseButton::Left, false, {1200, 700}); });
    EXPECT_EQ(focused(), "");
    tap("Return");
    EXPECT_TRUE(clicked.empty());

    // The two Tabs reach B again, not D, so the mouse press dropped the old position as well as
    // the frame.
    taps({"Tab", "Tab"});
    buttons["B"]->gameObject().setActive(false);
    engine.step(kFrame);
    EXPECT_EQ(focused(), "") << "a hidden control loses its frame";
    tap("Return");
    EXPECT_TRUE(clicked.empty());
    tap("Tab");
    EXPECT_EQ(focused(), "A") << "the next key starts afresh";
}

TEST_F(FocusNavigationTest, AnOpenModalKeepsTheFocusInsideAndEscClosesIt) {
    GameObject& dialog = testsupport::placedWidget(engine, *canvas, "Dialog", {640, 360}, {600, 300});
    dialog.setActive(false);
    // The modal only reports that it wants to close; hiding the dialog is the listener's work, so
    // Escape has an effect here through onClose.
    dialog.addComponent<Modal>()->onClose.addListener([&dialog] { dialog.setActive(false); });
    button("Yes", {200, 100}, dialog);
    button("No", {400, 100}, dialog);
    taps({"Tab", "Tab"});
    ASSERT_EQ(focused(), "B");

    dialog.setActive(true);
    engine.step(kFrame);
    // B is still active and clickable by itself; the open modal alone keeps its focus from being
    // drawn.
    EXPECT_EQ(focused(), "") << "the focus behind a modal is not shown";
    std::vector<std::string> walked;
    // Yes and No form a single row. The third Tab wraps to Yes without leaving the dialog, and
    // Down and Up find nothing in it, so they stay where they are.
    for (const char* key : {"Tab", "Tab", "Tab", "Down", "Right", "Left", "Up"}) {
        tap(key);
        walked.push_back(focused());
    }
    EXPECT_EQ(walked, (std::vector<std::string>{"Yes", "No", "Yes", "Yes", "No", "Yes", "Yes"}));
    tap("Return");
    EXPECT_EQ(clicked, std::vector<std::string>{"Yes"});

    tap("Escape");
    EXPECT_FALSE(dialog.activeSelf());
    tap("Tab");
    // The walk starts again at the first button and does not return to B, where it was before the
    // dialog opened.
    EXPECT_EQ(focused(), "A");
}

// The slider lies below D, so Tab, Down, Down goes through A and D to it. Left and Right change
// its value, while Up and Down still move the focus.
TEST_F(FocusNavigationTest, AFocusedSliderMovesWithLeftAndRightAndUpLeavesIt) {
    GameObject& volume = testsupport::placedWidget(engine, *canvas, "Volume", {200, 500}, {300, 40});
    Slider& slider = *volume.addComponent<Slider>();
    slider.maxValue = 1.0f;
    slider.setValue(0.5f);
    taps({"Tab", "Down", "Down"});
    taps({"Right", "Right", "Left", "Left", "Left"});
    // Two steps up and three down leave one step below 0.5; a step is thus 0.1 on this range. The
    // tolerance covers the rounding of repeated additions.
    EXPECT_NEAR(slider.value(), 0.4f, 1e-5f);
    tap("Return");
    EXPECT_NEAR(slider.value(), 0.4f, 1e-5f) << "Enter does not drag the knob to the middle";
    tap("Up");
    EXPECT_EQ(focused(), "D");
}

// Once a field is being edited, the keys are text and no longer navigation. Return on the focused
// field begins the editing; from then on Space still shows as pressed in TouchInput, whereas a
// focused button would have taken it.
TEST_F(FocusNavigationTest, TextBeingTypedKeepsItsKeys) {
    GameObject& name = testsupport::placedWidget(engine, *canvas, "Name", {200, 500}, {300, 40});
    InputField& field = *name.addComponent<InputField>();
    taps({"Tab", "Down", "Down", "Return"});
    ASSERT_TRUE(field.focused()) << "Enter on a field starts editing";
    frame([](InputRouter& in) { in.key("Space", true); });
    EXPECT_TRUE(engine.service<engine::TouchInput>().GetKeyDown("Space"));
    frame([](InputRouter& in) { in.key("Space", false); });
    tap("Up");
    EXPECT_TRUE(field.focused()) << "arrows inside a field do not move the focus away";
    EXPECT_TRUE(clicked.empty());
}

}  // namespace
}  // namespace engine
