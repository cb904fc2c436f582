/*
 * Checks an outline highlight from its scene fields to the clicks that switch it. The fixture
 * writes a scene with a crate and two buttons, loads it and steps one frame; simulated mouse input
 * then goes through the input router to a button, whose onClick entry calls an operation on the
 * crate's highlight. Other tests feed in bad fields and read the loader's message.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/SceneLoader.h"
#include "platform/packages/Highlight.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputRouter.h"
#include "platform/ui/RectTransform.h"
#include "support/DrawnControl.h"
#include "support/TempDir.h"

namespace engine {
namespace {

using nlohmann::json;

constexpr float kFrame = 0.05f;
const glm::vec2 kScreen{1280, 720};

// A crate with a highlight, and two buttons on a canvas that switch it.
class HighlightTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir.write("build.json", R"({"scenes": []})");
        ComponentRegistry& registry = engine.registry();
        registry.add<Highlight>();
        registry.add<MeshRenderer>();
        registry.add<Canvas>();
        registry.add<RectTransform>();
        registry.add<Image>();
        registry.add<Button>();
        engine.setAssets(dir.path());
        // Must be the same size that click() uses to find a button's centre, or the pointer would
        // land elsewhere.
        engine.service<Gui>().setScreenSize(static_cast<int>(kScreen.x), static_cast<int>(kScreen.y));
    }

    // The fields go into the scene unchecked, so bad values reach the loader just as they would
    // from a scene file.
    void load(const json& highlightFields) {
        // The buttons are 80 wide and their centres 400 apart, so a click on the middle of one
        // cannot touch the other.
        const auto button = [](const char* name, float x, const char* operation) {
            return json{
                {"name", name},
                {"components",
                 {{{"type", "RectTransform"},
                   {"fields", {{"anchoredPosition", {x, 0, 0}}, {"sizeDelta", {80, 40, 0}}}}},
                  {{"type", "Image"}},
                  {{"type", "Button"},
                   {"fields",
                    {{"onClick",
                      {{{"object", "Crate"}, {"component", "Highlight"}, {"operation", operation}}}}}}}}}};
        };
        const json objects = json::array({
            {{"name", "Crate"},
             {"components",
              {{{"type", "MeshRenderer"}}, {{"type", "Highlight"}, {"fields", highlightFields}}}}},
            {{"name", "Canvas"},
             {"components", {{{"type", "Canvas"}}}},
             {"children", {button("On", -200, "EnableHighlight"), button("Off", 200, "DisableHighlight")}}},
        });
        dir.write("scenes/t.json", json{{"objects", objects}}.dump());
        engine.loader().loadScene("scenes/t.json");
        engine.step(kFrame);
    }
    // Gives the loader's message, or "(accepted)" when the scene loads, so a failed comparison
    // shows which of the two happened.
    std::string refusal(const json& highlightFields) {
        try {
            load(highlightFields);
        } catch (const LoadError& error) {
            return error.what();
        }
        return "(accepted)";
    }
    void click(const std::string& path) {
        const std::optional<glm::vec2> at = testsupport::drawnCentre(engine, *engine.find(path), kScreen);
        ASSERT_TRUE(at) << path << " is not drawn";
        // Press and release go into separate frames, as they would with a real mouse; the button
        // acts on the pair.
        for (const bool down : {true, false}) {
            engine.hooks().pollInput = [&] {
                engine.service<InputRouter>().mouseButton(MouseButton::Left, down, *at);
            };
            engine.step(kFrame);
        }
        // The hook refers to local variables of this method, so it has to be cleared before they
        // go out of scope and another step calls it.
        engine.hooks().pollInput = nullptr;
    }
    Highlight& highlight() { return *engine.find("Crate")->getComponent<Highlight>(); }

    testsupport::TempDir dir;
    Engine engine;
};

TEST_F(HighlightTest, ClickedButtonsSwitchTheOutlineAndAHiddenObjectShowsNone) {
    load({{"highlighted", false}, {"color", {0, 1, 1, 1}}, {"width", 6}});
    EXPECT_FALSE(highlight().shown()) << "a scene may start it off";
    EXPECT_EQ(highlight().color, glm::vec4(0, 1, 1, 1));
    EXPECT_EQ(highlight().width, 6.0f);

    click("Canvas/On");
    EXPECT_TRUE(highlight().shown());
    click("Canvas/On");
    EXPECT_TRUE(highlight().shown()) << "switching on twice keeps it on";

    // The reference is kept while the crate is inactive, so these checks do not depend on finding
    // an inactive object by name.
    Highlight& crate = highlight();
    crate.gameObject().setActive(false);
    EXPECT_FALSE(crate.shown()) << "nothing is drawn of an inactive object";
    crate.gameObject().setActive(true);
    crate.setEnabled(false);
    EXPECT_FALSE(crate.shown()) << "nor by a disabled highlight";
    // The switch itself is untouched by the object's active state and the component's enabled
    // flag, so the outline returns without another click.
    crate.setEnabled(true);
    EXPECT_TRUE(crate.shown());

    click("Canvas/Off");
    EXPECT_FALSE(highlight().shown());
    EXPECT_TRUE(highlight().enabled()) << "switching off leaves the component itself alone";
}

TEST_F(HighlightTest, NonsenseIsRefusedAtLoadWithTheFieldNamed) {
    struct Case {
        json fields;
        std::string message;
    };
    // A width of 0 is just outside the range, 40 far above it. Messages that stop after the
    // field's colon fix just the beginning and leave the wording of the rest open.
    const Case cases[] = {
        {{{"width", 0}}, "Highlight: width: must be greater than 0 and at most 16"},
        {{{"width", 40}}, "Highlight: width: must be greater than 0 and at most 16"},
        {{{"width", "thick"}}, "Highlight: width:"},
        {{{"color", {1, 2, 0, 1}}}, "Highlight: color: every number must lie between 0 and 1"},
        {{{"color", {1, 0}}}, "Highlight: color:"},
        {{{"highlighted", 1}}, "Highlight: highlighted:"},
    };
    for (const Case& c : cases) {
        const std::string message = refusal(c.fields);
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // a prefix.
        EXPECT_EQ(message.rfind("scenes/t.json: Crate: " + c.message, 0), 0u) << message;
        // Nothing of the refused scene may remain, and the next round loads a crate under the same
        // name.
        EXPECT_EQ(engine.find("Crate"), nullptr);
    }
}

}  // namespace
}  // namespace engine
