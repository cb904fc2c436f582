/*
 * Clicks through a three-button dialog in a scene made for the test and records which answers
 * arrive. The scene text wires every button to Pick on one recording component, each with its own
 * number, and puts a further button with 99 behind the dialog. The fixture writes that scene into
 * a copy of the assets and registers the component, after which clicks travel through the input
 * router frame by frame. The recorded list then shows both wrong answers and presses that leaked
 * through.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/Game.h"
#include "platform/core/Component.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/SceneLoader.h"
#include "platform/ui/Gui.h"
#include "platform/ui/InputRouter.h"
#include "support/DrawnControl.h"
#include "support/GameFixture.h"
#include "support/TempDir.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Must agree with the size given to the Gui in the test, since click positions are worked out from
// this one.
const glm::vec2 kScreen{1280.0f, 720.0f};

// What a new three-way question costs a screen: this component, and the scene below.
class Choice final : public engine::Component {
    SNIPER_COMPONENT(Choice)

public:
    // Answers in the order they came; a double press would show as a repeated number.
    std::vector<int> picked;

    void Pick(int answer) { picked.push_back(answer); }
    // The scene's onClick entries find the method by this string, so it has to match their
    // "operation" value.
    void reflect(engine::FieldVisitor& v) override { v.operation("Pick", &Choice::Pick); }
};

// One copy of the shipped dialog over a button that must stay out of reach while it is open.
constexpr const char* kScene = R"({"objects": [
  {"name": "Answers", "components": [{"type": "Choice"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
     {"name": "Behind", "prefab": "Button", "set": {".": {"RectTransform": {"anchoredPosition": [0, 100, 0]}, "Button": {"onClick": [
       {"object": "Answers", "component": "Choice", "operation": "Pick", "int": 99}]}}}},
     {"name": "Ask", "prefab": "Dialog", "on": ["Choices"], "off": ["CloseButton"], "set": {
       "Body": {"Text": {"text": "Save before you leave?"}},
       "Choices/First": {"Button": {"onClick": [{"object": "Answers", "component": "Choice", "operation": "Pick", "int": 1}]}},
       "Choices/First/Label": {"Text": {"text": "Save"}},
       "Choices/Second": {"Button": {"onClick": [{"object": "Answers", "component": "Choice", "operation": "Pick", "int": 2}]}},
       "Choices/Second/Label": {"Text": {"text": "Discard"}},
       "Choices/Third": {"Button": {"onClick": [{"object": "Answers", "component": "Choice", "operation": "Pick", "int": 3}]}},
       "Choices/Third/Label": {"Text": {"text": "Cancel"}}}}]}
]})";

class ChoiceDialogTest : public GameFixture {
protected:
    // The scene is added to a temporary copy, which leaves the shipped assets untouched while the
    // Dialog and Button prefabs still resolve from the same root. Choice has to be registered
    // before the scene is loaded, because the scene names it as a component type.
    void prepare() override {
        std::filesystem::copy(SNIPER_TEST_ASSETS, assets.path(), std::filesystem::copy_options::recursive);
        assets.write("scenes/choice.json", kScene);
        prepareEngine(engine, assets.path());
        engine.registry().add<Choice>();
    }

    // Runs one engine step with feed as its input. The hook refers to the caller's function by
    // reference, so it is removed before returning; left in place, a later step would call
    // something that no longer exists.
    void frame(const std::function<void(engine::InputRouter&)>& feed) {
        engine.hooks().pollInput = [&] { feed(engine.service<engine::InputRouter>()); };
        engine.step(kFrame);
        engine.hooks().pollInput = nullptr;
    }
    // A person's click: the pointer moves there, then the left button goes down and up.
    void clickOn(const std::string& path) {
        // The position is looked up once and used for all three frames, so press and release land
        // on the same point. If the control is not drawn, the assertion leaves only this helper,
        // not the test that called it.
        const auto at = testsupport::drawnCentre(engine, object(path), kScreen);
        ASSERT_TRUE(at.has_value()) << path << " is drawn";
        frame([&](engine::InputRouter& in) { in.mouseMotion({}, *at); });
        frame([&](engine::InputRouter& in) { in.mouseButton(engine::MouseButton::Left, true, *at); });
        frame([&](engine::InputRouter& in) { in.mouseButton(engine::MouseButton::Left, false, *at); });
    }

    testsupport::TempDir assets;
};

TEST_F(ChoiceDialogTest, EachButtonOfOneDialogCopyAnswersWithItsOwnArgumentAndNothingBehindIsPressed) {
    engine.service<engine::Gui>().setScreenSize(1280, 720);
    engine.loader().loadScene("scenes/choice.json");
    engine.stepFrames(2);
    const Choice& answers = component<Choice>("Answers");

    // The click goes to the place of the covered button, not to the button itself. A leak would
    // record 99, and an empty list also shows that no dialog answer lies at that point.
    clickOn("Canvas/Behind");
    EXPECT_TRUE(answers.picked.empty()) << "the dialog lies over the button behind it";

    for (const char* choice : {"First", "Second", "Third"})
        clickOn(std::string("Canvas/Ask/Choices/") + choice);
    // Comparing the whole list proves three things at once: each press counted once, in order, and
    // with the argument of its own button. The dialog must also stay drawn after an answer, or the
    // next click would find no position.
    EXPECT_EQ(answers.picked, (std::vector<int>{1, 2, 3}));
}

}  // namespace
