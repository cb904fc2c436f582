/*
 * Exercises tweens and panel transitions the way content uses them: scenes are written as JSON
 * into a temporary folder, loaded by the engine and stepped frame by frame. The base fixture owns
 * the folder and the engine, registers component types, and offers helpers that load a scene,
 * collect a load error, let unscaled time pass or click a drawn control. A second fixture builds a
 * menu on top of it and stops the game clock, so whatever moves there has to run on unscaled time.
 * A scene must be loaded before objects are looked up, because the lookups dereference what they
 * find.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/SceneLoader.h"
#include "platform/packages/PanelTransition.h"
#include "platform/packages/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputRouter.h"
#include "platform/ui/Modal.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/CallCounter.h"
#include "support/DrawnControl.h"
#include "support/TempDir.h"

namespace engine {
namespace {

using nlohmann::json;

using testsupport::Counter;

// Stands in for the game's click player, which answers to the same operation.
class ClickPlayer : public Component {
    SNIPER_COMPONENT(ClickPlayer)

public:
    int clicks = 0;
    // Publishes the counter under an operation name, so a call that arrives by name ends up in
    // clicks.
    void reflect(FieldVisitor& v) override {
        v.operation("PlayButtonSound", [this] { ++clicks; });
    }
};

// Twenty frames make a second, so wait(0.25) steps five of them.
constexpr float kFrame = 0.05f;
const glm::vec2 kScreen{1280, 720};

class TweenSceneTest : public ::testing::Test {
protected:
    // The component types that the scenes name are registered here, before load runs. A scene that
    // uses a further type needs its registration added to this list.
    void SetUp() override {
        dir.write("build.json", R"({"scenes": []})");
        ComponentRegistry& registry = engine.registry();
        registry.add<Tween>();
        registry.add<PanelTransition>();
        registry.add<Counter>();
        registry.add<ClickPlayer>();
        registry.add<Canvas>();
        registry.add<RectTransform>();
        registry.add<Image>();
        registry.add<Text>();
        registry.add<CanvasGroup>();
        registry.add<Button>();
        registry.add<Modal>();
        engine.setAssets(dir.path());
        // click works out its positions for kScreen, so the Gui has to be given the same size or
        // the clicks would land beside the controls.
        engine.service<Gui>().setScreenSize(static_cast<int>(kScreen.x), static_cast<int>(kScreen.y));
    }

    // Each call overwrites the same file, so one test can load scene after scene. The path also
    // opens the load messages that the refusal cases compare.
    void load(const json& objects) {
        dir.write("scenes/t.json", json{{"objects", objects}}.dump());
        engine.loader().loadScene("scenes/t.json");
    }
    // Returns the text of the LoadError. The fallback text cannot match an expected message, so a
    // scene that loads by mistake fails the comparison and shows up plainly in the output. Other
    // exception types pass through.
    std::string refusal(const json& objects) {
        try {
            load(objects);
        } catch (const LoadError& error) {
            return error.what();
        }
        return "(accepted)";
    }
    // Frames until the unscaled clock has moved on by `seconds`.
    void wait(double seconds) {
        // The small tolerance keeps rounding in the summed frame times from costing one frame more
        // than asked for.
        const double until = engine.time().unscaledTime() + seconds - 1e-9;
        while (engine.time().unscaledTime() < until) engine.step(kFrame);
    }
    // Presses in one frame and releases in the next, as a real click spans frames, so each click
    // also moves the clock on by 0.1 s. The ASSERT leaves only this helper; the calling test
    // carries on after the failure.
    void click(const std::string& path) {
        const std::optional<glm::vec2> at = testsupport::drawnCentre(engine, *engine.find(path), kScreen);
        ASSERT_TRUE(at) << path << " is not drawn";
        for (const bool down : {true, false}) {
            // The hook refers to locals of this function, so it must be cleared before click
            // returns, or the next frame would read dead variables.
            engine.hooks().pollInput = [&] {
                engine.service<InputRouter>().mouseButton(MouseButton::Left, down, *at);
            };
            engine.step(kFrame);
        }
        engine.hooks().pollInput = nullptr;
    }
    // Neither lookup is checked: the path must exist and the object must carry a T.
    template <class T>
    T& at(const std::string& path) {
        return *engine.find(path)->getComponent<T>();
    }

    // Declared before the engine so that it is destroyed after it, and the asset folder outlives
    // the engine that was pointed at it.
    testsupport::TempDir dir;
    Engine engine;
};

// A binding list with one call, to Count on the Counter of an object named Listener. A scene that
// uses it has to contain that object.
const json kCount = json::array({{{"object", "Listener"}, {"component", "Counter"}, {"operation", "Count"}}});

// Box gives no time and takes one second, which the checks below rely on: the ease is symmetric,
// so after 0.5 s it stands halfway, at x = 1.
TEST_F(TweenSceneTest, AnAuthoredTweenPlaysWhenSwitchedOnStopsWhenSwitchedOffAndCallsItsBinding) {
    load(json::array({
        {{"name", "Listener"}, {"components", {{{"type", "Counter"}}}}},
        {{"name", "Box"},
         {"components",
          {{{"type", "Tween"},
            {"fields",
             {{"to", {2, 0, 0}}, {"from", {0, 0, 0}}, {"ease", "easeInOutQuad"}, {"onComplete", kCount}}}}}}},
        {{"name", "Label"},
         {"components",
          {{{"type", "Text"}},
           {{"type", "Tween"},
            {"fields", {{"what", "Text.fontSize"}, {"to", {40}}, {"time", 0.5}, {"clock", "unscaled"}}}}}}},
        {{"name", "Panel"},
         {"components",
          {{{"type", "RectTransform"}},
           {{"type", "Tween"}, {"fields", {{"what", "sizeDelta"}, {"to", {50, 60, 0}}, {"time", 0}}}}}}},
    }));
    GameObject& box = *engine.find("Box");
    EXPECT_EQ(at<RectTransform>("Panel").sizeDelta, glm::vec2(50, 60)) << "a time of 0 lands at once";
    engine.time().setTimeScale(0.0f);
    wait(0.5);
    EXPECT_EQ(box.transform().localPosition.x, 0.0f) << "a scaled tween holds at time scale 0";
    EXPECT_EQ(at<Text>("Label").fontSize, 40) << "an unscaled one runs";

    engine.time().setTimeScale(1.0f);
    wait(0.5);
    EXPECT_NEAR(box.transform().localPosition.x, 1.0f, 1e-4f);
    // Off and on again without a frame between. Going on from where it stood would give 2 after
    // the next half second, and starting afresh from x = 1 would give 1.5; only a restart from the
    // authored 0 gives 1.
    box.setActive(false);
    box.setActive(true);
    wait(0.5);
    EXPECT_NEAR(box.transform().localPosition.x, 1.0f, 1e-4f) << "switched on again, it starts from its from";
    EXPECT_EQ(at<Counter>("Listener").calls, 0) << "the stopped round never completes";
    // Half a second would finish the round. The rest of the wait shows that the binding is not
    // called again.
    wait(1.0);
    EXPECT_FLOAT_EQ(box.transform().localPosition.x, 2.0f);
    EXPECT_EQ(at<Counter>("Listener").calls, 1);
}

// Content can loop a zero-time tween on itself; each round waits for the next frame instead of recursing.
TEST_F(TweenSceneTest, AZeroTimeTweenThatPlaysItselfAgainRunsOnceAFrame) {
    // The binding list counts the round first and then calls Play on the very tween that has just
    // completed.
    json onComplete = kCount;
    onComplete.push_back({{"object", "Blink"}, {"component", "Tween"}, {"operation", "Play"}});
    load(json::array({
        {{"name", "Listener"}, {"components", {{{"type", "Counter"}}}}},
        {{"name", "Blink"},
         {"components",
          {{{"type", "Tween"}, {"fields", {{"to", {1, 0, 0}}, {"time", 0}, {"onComplete", onComplete}}}}}}},
    }));
    engine.stepFrames(3, kFrame);
    EXPECT_EQ(at<Counter>("Listener").calls, 3);
}

TEST_F(TweenSceneTest, NonsenseIsRefusedAtLoadWithTheFieldNamed) {
    struct Case {
        // The fields go onto an object named Box, and message is the start of the expected error
        // after the scene and object names.
        const char* component;
        json fields;
        std::string message;
    };
    // The same wording is expected for a Tween's ease and for a PanelTransition's hideEase.
    const std::string eases =
        "must be linear, or easeIn, easeOut or easeInOut followed by Quad, Cubic, Quart, "
        "Quint, Sine, Expo, Circ, Back, Elastic or Bounce";
    const Case cases[] = {
        {"Tween", {{"ease", "easeOutBackk"}}, "Tween: ease: " + eases},
        {"Tween", {{"what", "size"}}, "Tween: what: must be one of position, localPosition, rotation,"},
        {"Tween",
         {{"what", "color"}, {"to", {1, 1, 1, 1}}},
         "Tween: what: needs an Image or a Text on this object"},
        {"Tween", {{"what", "Text.fontSize"}}, "Tween: what: this object has no Text component"},
        {"Tween",
         {{"what", "RectTransform.pivot"}},
         "Tween: what: RectTransform has no number field 'pivot'"},
        {"Tween", {{"what", "Tween.time"}, {"to", {1}}}, "Tween: what: cannot move a field of a Tween"},
        {"Tween", {{"to", {1, 2}}}, "Tween: to: must hold 3 numbers for localPosition"},
        {"Tween",
         {{"what", "sizeDelta"}, {"to", {1}}},
         "Tween: to: must hold 2 numbers (or 3, the last 0, as RectTransform fields are written) for "
         "sizeDelta"},
        {"Tween", {{"from", {1}}}, "Tween: from: must be empty or hold 3 numbers for localPosition"},
        {"Tween", {{"loop", "bounce"}}, "Tween: loop: must be none, loop or pingPong"},
        {"Tween", {{"clock", "real"}}, "Tween: clock: must be scaled or unscaled"},
        {"Tween", {{"loops", -1}}, "Tween: loops: must be at least 0"},
        {"PanelTransition",
         {{"panel", "Box"}, {"transition", "slide"}},
         "PanelTransition: transition: must be scale, fade or none"},
        {"PanelTransition",
         {{"panel", "Box"}, {"transition", "fade"}},
         "PanelTransition: transition: fade needs a CanvasGroup on the panel"},
        {"PanelTransition",
         {{"panel", "Box"}, {"hideEase", "bounce"}},
         "PanelTransition: hideEase: " + eases},
    };
    for (const Case& c : cases) {
        // Box has a RectTransform in every case, so the sizeDelta and pivot cases get past the
        // question of whether the component exists. It has no Image, Text or CanvasGroup, which is
        // what the color, Text.fontSize and fade cases need.
        const std::string message = refusal(json::array({
            {{"name", "Box"},
             {"components", {{{"type", "RectTransform"}}, {{"type", c.component}, {"fields", c.fields}}}}},
        }));
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test and the message may go on after the expected part.
        EXPECT_EQ(message.rfind("scenes/t.json: Box: " + c.message, 0), 0u) << message;
        // A refused scene must leave no object behind, which also gives the next case an empty
        // start.
        EXPECT_EQ(engine.find("Box"), nullptr);
    }
}

// A menu at time scale 0: a button shows a panel, which grows in; its close button shrinks it away.
class PanelTransitionTest : public TweenSceneTest {
protected:
    // The controller sits outside the panel, so it does not go inactive along with it. Pass false
    // for withClickPlayer to show panels in a scene without a ButtonSFX object; clicks() must not
    // be used then.
    void loadMenu(const std::string& transition, bool withClickPlayer = true) {
        const auto binding = [](const char* operation) {
            return json::array(
                {{{"object", "Controller"}, {"component", "PanelTransition"}, {"operation", operation}}});
        };
        const auto button = [](const char* name, json position, json onClick) {
            return json{{"name", name},
                        {"components",
                         {{{"type", "RectTransform"},
                           {"fields", {{"anchoredPosition", position}, {"sizeDelta", {80, 40, 0}}}}},
                          {{"type", "Image"}},
                          {{"type", "Button"}, {"fields", {{"onClick", onClick}}}}}}};
        };
        // The panel starts inactive, and both its Close button and its Modal's onClose lead to
        // Hide, so a click and Esc share one way out. Its alpha of 0.8 lets a test tell a restored
        // authored value from a plain 1.
        json objects = json::array({
            {{"name", "Canvas"},
             {"components", {{{"type", "Canvas"}}}},
             {"children",
              {button("Open", {-300, 0, 0}, binding("Show")),
               {{"name", "Panel"},
                {"active", false},
                {"components",
                 {{{"type", "RectTransform"}, {"fields", {{"sizeDelta", {400, 300, 0}}}}},
                  {{"type", "Image"}},
                  {{"type", "CanvasGroup"}, {"fields", {{"alpha", 0.8}}}},
                  {{"type", "Modal"}, {"fields", {{"onClose", binding("Hide")}}}}}},
                {"children", {button("Close", {0, 100, 0}, binding("Hide"))}}}}}},
            {{"name", "Controller"},
             {"components",
              {{{"type", "PanelTransition"},
                {"fields", {{"panel", "Canvas/Panel"}, {"transition", transition}}}}}}},
        });
        if (withClickPlayer)
            objects.push_back({{"name", "ButtonSFX"}, {"components", {{{"type", "ClickPlayer"}}}}});
        load(objects);
        // Stopped only after loading; from here on a tween on the scaled clock would stand still
        // and the waits would not help it.
        engine.time().setTimeScale(0.0f);
        engine.step(kFrame);
    }
    GameObject& panel() { return *engine.find("Canvas")->findChild("Panel"); }
    float scale() { return panel().transform().localScale.x; }
    float alpha() { return panel().getComponent<CanvasGroup>()->alpha; }
    int clicks() { return at<ClickPlayer>("ButtonSFX").clicks; }
};

TEST_F(PanelTransitionTest, ClickedButtonsGrowThePanelInAndShrinkItAwayOnRealTime) {
    loadMenu("scale");
    click("Canvas/Open");
    EXPECT_TRUE(panel().activeSelf());
    EXPECT_EQ(clicks(), 1);
    EXPECT_LT(scale(), 1.0f);
    // The comparison below is exact, so the way in has to land on its end value and not merely
    // come close.
    wait(0.25);
    EXPECT_EQ(scale(), 1.0f);

    click("Canvas/Panel/Close");
    EXPECT_TRUE(panel().activeSelf()) << "the way out plays first";
    EXPECT_LT(scale(), 1.0f);
    wait(0.2);
    EXPECT_FALSE(panel().activeSelf());
    EXPECT_EQ(scale(), 1.0f) << "left whole for whatever shows it next";
    EXPECT_EQ(clicks(), 1) << "hiding makes no click of its own";
}

TEST_F(PanelTransitionTest, EscClosesAModalPanelThroughItsTransition) {
    loadMenu("scale");
    click("Canvas/Open");
    // The panel must be fully grown first, or a scale below 1 after Esc could still come from the
    // way in.
    wait(0.25);
    const auto escape = [this] {
        engine.hooks().pollInput = [this] { engine.service<InputRouter>().key("Escape", true); };
        engine.step(kFrame);
        engine.hooks().pollInput = nullptr;
    };
    escape();
    EXPECT_TRUE(panel().activeSelf());
    EXPECT_LT(scale(), 1.0f);
    wait(0.2);
    EXPECT_FALSE(panel().activeSelf());
}

TEST_F(PanelTransitionTest, FadeShowingAgainMidHideAndHidingAtOnce) {
    loadMenu("fade", false);
    PanelTransition& transition = at<PanelTransition>("Controller");
    // Called directly, with no click player in the scene: Show has to work without one. It sets
    // the alpha to 0 before any frame runs.
    transition.Show();
    EXPECT_EQ(alpha(), 0.0f);
    wait(0.1);
    EXPECT_GT(alpha(), 0.0f);
    wait(0.15);
    EXPECT_FLOAT_EQ(alpha(), 0.8f);

    transition.Hide();
    wait(0.1);
    const float halfGone = alpha();
    EXPECT_LT(halfGone, 0.8f);
    transition.Show();
    // Long enough for the interrupted hide to have ended, so a switch-off left pending would have
    // fired by now. The alpha must come back to 0.8 and not to halfGone, the value it had when
    // Show was called.
    wait(0.3);
    EXPECT_TRUE(panel().activeSelf()) << "showing again calls off the pending switch-off";
    EXPECT_FLOAT_EQ(alpha(), 0.8f);

    // No frame runs after this call, so both the switch-off and the restored alpha have to happen
    // inside it.
    transition.HideNow();
    EXPECT_FALSE(panel().activeSelf());
    EXPECT_FLOAT_EQ(alpha(), 0.8f);
}

}  // namespace
}  // namespace engine
