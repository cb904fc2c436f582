/*
 * Runs short input scripts against a real engine, one simulated frame at a time, and checks what
 * game code, the UI and the engine see as a result. The fixture parses a source string, binds it
 * to its engine through a ScriptedInput, and each engine step then advances the script. Outcomes
 * are read back in three ways: probes record keys and buttons during their own update, engine
 * services show cursor, pointers, axes and typed text, and the runner reports its end or its
 * failure message. Some commands take a frame to themselves, so the number of steps in a test is
 * part of what it checks.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ScriptedInput.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/input/TouchInput.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputRouter.h"
#include "platform/ui/Modal.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace engine {
namespace {

// What the game saw of one input name in each frame's update.
struct Seen {
    bool held = false, down = false, up = false;
};

// Samples one input name from inside its own update, the moment at which game code reads input,
// and keeps a record for each frame, so frames[n] belongs to the n-th update since the probe was
// added.
class InputProbe : public Component {
    SNIPER_COMPONENT(InputProbe)

public:
    std::string name;
    std::vector<Seen> frames;

    void onUpdate() override {
        TouchInput& input = engine().service<engine::TouchInput>();
        // The two fire names are read as buttons and other names as keys. No release is sampled
        // for a key, so `up` stays false in its records and a test has to look for `held` turning
        // false instead.
        if (name == "Fire1" || name == "Fire2")
            frames.push_back({input.GetButton(name), input.GetButtonDown(name), input.GetButtonUp(name)});
        else
            frames.push_back({input.GetKey(name), input.GetKeyDown(name), false});
    }
    int heldFrames() const {
        int count = 0;
        for (const Seen& s : frames) count += s.held ? 1 : 0;
        return count;
    }
};

class ScriptedInputTest : public ::testing::Test {
protected:
    void SetUp() override { engine.setPrefs(std::make_unique<MemoryPrefStore>()); }

    // The returned reference lasts until the next call, which destroys the runner behind it. The
    // name given to the parser is the prefix that the expected failures carry, followed by a line
    // number counted from 1.
    ScriptedInput& play(const std::string& source) {
        runner.reset();  // one runner per engine: the old one hands the poll hook back first
        runner = std::make_unique<ScriptedInput>(engine, InputScript::parse(source, "input/t.txt"));
        return *runner;
    }
    // Add probes before the first step that matters, because a probe created later starts its
    // records later and its indexes no longer match the script's frames.
    InputProbe& probe(const std::string& name) {
        auto* p = engine.createObject("Probe").addComponent<InputProbe>();
        p->name = name;
        return *p;
    }
    // A canvas named `parentName` with a 100 x 100 "Fire" button in the middle of the screen.
    Button& button(const std::string& parentName, bool active, int& clicks) {
        GameObject& root = engine.createObject(parentName);
        root.addComponent<Canvas>();
        GameObject& child = engine.createObject("Fire", &root);
        child.addComponent<RectTransform>();
        auto* b = child.addComponent<Button>();
        // The listener keeps a reference to the caller's counter, so the counter must live as long
        // as a click can reach the button.
        b->onClick.addListener([&clicks] { ++clicks; });
        root.setActive(active);
        return *b;
    }

    Engine engine;
    std::unique_ptr<ScriptedInput> runner;
};

TEST_F(ScriptedInputTest, ClickPressesTheDrawnMiddleOfTheFirstActiveControlAtThePath) {
    int hiddenClicks = 0, shownClicks = 0;
    // Both canvases bear the same name and the hidden one is created first, so a lookup that
    // ignored the active state would stop at the wrong button.
    button("Canvas", false, hiddenClicks);
    button("Canvas", true, shownClicks);
    auto& run = play("click Canvas/Fire\ntype ok");
    engine.step(1.0f / 60.0f);
    EXPECT_EQ(hiddenClicks, 0);
    EXPECT_EQ(shownClicks, 1);
    EXPECT_EQ(engine.service<engine::InputRouter>().cursor(), glm::vec2(640, 360)) << "the mouse went there";
    EXPECT_EQ(engine.service<engine::TouchInput>().focusedText(), "") << "a click is a frame's input";
    // The click used up the first frame, so `type ok` runs in this one and the script ends with
    // it.
    engine.step(1.0f / 60.0f);
    EXPECT_EQ(engine.service<engine::TouchInput>().focusedText(), "ok");
    EXPECT_TRUE(run.finished());
    EXPECT_FALSE(run.failed()) << run.failure();
}

// The script's click is a person's: whatever would stop theirs stops it, and the run fails saying why.
TEST_F(ScriptedInputTest, ClickIsStoppedByWhatWouldStopAPersonsClick) {
    int clicks = 0;
    Button& target = button("Canvas", true, clicks);
    GameObject& canvas = *target.gameObject().parent();
    struct Case {
        const char* what;
        // Called when the case's turn comes, not when the table is built, so one obstacle at a
        // time stands in the way. The object it returns is destroyed after the case.
        std::function<GameObject&()> cover;
        std::string failure;
    };
    const Case cases[] = {
        {"an opaque dialog over it",
         [&]() -> GameObject& {
             GameObject& dialog = engine.createObject("Dialog", &canvas);
             // Centred like the button and 400 x 300 against its 100 x 100, so the dialog covers
             // the button completely.
             dialog.addComponent<RectTransform>()->sizeDelta = {400, 300};
             dialog.addComponent<Image>();
             return dialog;
         },
         "input/t.txt:1: the click on \"Canvas/Fire\" at 640,360 stopped at \"Canvas/Dialog\""},
        {"a modal open elsewhere",
         [&]() -> GameObject& {
             GameObject& dialog = engine.createObject("Confirm", &canvas);
             RectTransform& rect = *dialog.addComponent<RectTransform>();
             // Moved 400 to the side, clear of the 100-wide button in the middle. Nothing lies
             // over the clicked point, so it is the Modal component that has to stop the click.
             rect.anchoredPosition = {400, 0};
             dialog.addComponent<Image>();
             dialog.addComponent<Modal>();
             return dialog;
         },
         "input/t.txt:1: the click on \"Canvas/Fire\" at 640,360 stopped at \"Canvas/Confirm\""},
        {"a cursor captured by an aiming rig",
         [&]() -> GameObject& {
             // A rig asks for the mouse every frame; the frame after it asked, the cursor is captured.
             engine.service<engine::InputRouter>().requestAim();
             engine.step(1.0f / 60.0f);
             // Asks once more for the step that will run the click, as a rig that asks every frame
             // would.
             engine.service<engine::InputRouter>().requestAim();
             // The capture has no object of its own, so an empty one is returned for the loop to
             // destroy.
             return engine.createObject("Nothing");
         },
         "input/t.txt:1: the cursor is captured, so a click on \"Canvas/Fire\" would be a shot; free it "
         "first (key-down LeftAlt)"},
    };
    for (const Case& c : cases) {
        GameObject& cover = c.cover();
        auto& run = play("click Canvas/Fire");
        engine.step(1.0f / 60.0f);
        EXPECT_EQ(run.failure(), c.failure) << c.what;
        EXPECT_EQ(clicks, 0) << c.what;
        // A click that was stopped must not reach the game as a shot either, so the fire button is
        // checked along with the counter.
        EXPECT_FALSE(engine.service<engine::TouchInput>().GetButton("Fire1")) << c.what;
        engine.destroy(cover);
        // One frame with neither the cover nor a new aim request passes before the next case
        // begins.
        engine.step(1.0f / 60.0f);
    }
}

TEST_F(ScriptedInputTest, FailedCommandsNameFileAndLineAndStopTheScript) {
    int clicks = 0;
    // Three buttons that fail for different reasons: one under an inactive root, one that is not
    // interactable, and one with no canvas above it. They share a counter, since none of them may
    // be clicked.
    button("Canvas", false, clicks);
    button("Menu", true, clicks).interactable = false;
    engine.createObject("Loose").addComponent<Button>();
    struct Case {
        std::string line, failure;
    };
    // The last path is 7 + 100 = 107 bytes long. The message keeps "Canvas/" and 41 of the x's, 48
    // bytes together, then closes the quote and gives the full size, so a long path is cut but
    // still recognisable.
    for (const Case& c :
         {Case{"click Canvas/Fire", "input/t.txt:2: no active object at \"Canvas/Fire\""},
          Case{"click Menu", "input/t.txt:2: no control on \"Menu\""},
          Case{"click Menu/Fire", "input/t.txt:2: control \"Menu/Fire\" refused the click"},
          Case{"click Loose", "input/t.txt:2: \"Loose\" is not drawn on any canvas"},
          Case{"aim Nowhere", "input/t.txt:2: no active object at \"Nowhere\""},
          Case{"aim Menu", "input/t.txt:2: no player rig or main camera to aim"},
          Case{"click Canvas/" + std::string(100, 'x'), "input/t.txt:2: no active object at \"Canvas/" +
                                                            std::string(41, 'x') + "\"... (107 bytes)"}}) {
        engine.service<engine::TouchInput>().clearFocusedText();
        auto& run = play("# first\n" + c.line + "\ntype never");
        engine.step(1.0f / 60.0f);
        EXPECT_TRUE(run.failed()) << c.line;
        EXPECT_TRUE(run.finished());
        EXPECT_EQ(run.failure(), c.failure);
        EXPECT_EQ(engine.service<engine::TouchInput>().focusedText(), "") << c.line;
        // A failed script asks the engine to quit. The request does not keep `step` from advancing
        // a new script, so the remaining cases can use the same engine.
        EXPECT_TRUE(engine.quitRequested());
    }
    EXPECT_EQ(clicks, 0);
}

TEST_F(ScriptedInputTest, ARunEndingWithItsScriptQuitsOnceTheLastInputIsReleasedAndOnlyThen) {
    for (const auto atEnd : {ScriptedInput::AtEnd::Quit, ScriptedInput::AtEnd::PlayOn}) {
        // Each ending gets its own engine, so that the quit of the first round cannot count for
        // the second.
        Engine run;
        run.setPrefs(std::make_unique<MemoryPrefStore>());
        const ScriptedInput input(run, InputScript::parse("wait 0.25\nkey R\n", "input/t.txt"), atEnd);
        int frames = 0;
        // The limit of 60 ends the loop for PlayOn, where no quit comes. For Quit the loop leaves
        // right after the step that made the request, so `frames` equals the number of steps
        // taken.
        for (; frames < 60 && !run.quitRequested(); ++frames) run.step(1.0f / 60.0f);
        const bool quits = atEnd == ScriptedInput::AtEnd::Quit;
        EXPECT_EQ(run.quitRequested(), quits);
        EXPECT_TRUE(input.finished());
        // The wait takes 15 frames, the key its frame down and the one that releases it.
        if (quits) {
            EXPECT_EQ(frames, 17);
        }
    }
}

TEST_F(ScriptedInputTest, KeyIsDownOneFrameAndUpTheNext) {
    auto& escape = probe("Escape");
    auto& fire = probe("Fire1");
    play("key Escape\nfire");
    // Frame 0 carries the Escape press, frame 1 its release together with the Fire1 press, and
    // frame 2 the Fire1 release.
    engine.stepFrames(3);
    ASSERT_EQ(escape.frames.size(), 3u);
    EXPECT_TRUE(escape.frames[0].held && escape.frames[0].down);
    EXPECT_FALSE(escape.frames[1].held);
    EXPECT_FALSE(fire.frames[0].held) << "each press gets its own frame";
    EXPECT_TRUE(fire.frames[1].held && fire.frames[1].down);
    EXPECT_TRUE(!fire.frames[2].held && fire.frames[2].up);
}

TEST_F(ScriptedInputTest, HoldKeepsTheButtonDownForItsDuration) {
    auto& fire = probe("Fire1");
    auto& run = play("hold Fire1 0.5");
    engine.stepSeconds(1.0f);
    // At 60 frames a second, 0.5 s is 30 frames with indexes 0 to 29, so the release falls on
    // index 30.
    EXPECT_EQ(fire.heldFrames(), 30);
    EXPECT_TRUE(fire.frames[30].up);
    EXPECT_TRUE(run.finished());
}

TEST_F(ScriptedInputTest, WaitRunsOnTheUnscaledClock) {
    // With the game clock standing still, a wait measured in scaled time would never end. The
    // checks sit at 0.9 s and 1.1 s, clear of the one-second mark on both sides, so a frame of
    // rounding does not decide the result.
    engine.time().setTimeScale(0.0f);
    auto& run = play("wait 1\nquit");
    engine.stepSeconds(0.9f);
    EXPECT_FALSE(engine.quitRequested());
    EXPECT_FALSE(run.finished());
    engine.stepSeconds(0.2f);
    EXPECT_TRUE(engine.quitRequested());
    EXPECT_TRUE(run.finished());
}

TEST_F(ScriptedInputTest, PointerScrollAndTypeFeedTheInput) {
    play("pointer 10 20\ntype hello\nscroll 2");
    engine.step(1.0f / 60.0f);
    const float height = static_cast<float>(engine.service<engine::Gui>().screenHeight());
    EXPECT_EQ(engine.service<engine::TouchInput>().mousePosition(), glm::vec2(10.0f, height - 20.0f))
        << "script pixels count from the top, the input state from the bottom";
    // The pointer move takes the first frame, so the scroll has not arrived yet. It shows after
    // the second step, as 2 notches x 0.1 = 0.2, and is gone after the third.
    EXPECT_EQ(engine.service<engine::TouchInput>().GetAxis("Mouse ScrollWheel"), 0.0f);
    engine.step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(engine.service<engine::TouchInput>().GetAxis("Mouse ScrollWheel"), 0.2f)
        << "a tenth per notch";
    EXPECT_EQ(engine.service<engine::InputRouter>().zoomNotches(), 2);
    EXPECT_EQ(engine.service<engine::TouchInput>().focusedText(), "hello");
    engine.step(1.0f / 60.0f);
    EXPECT_EQ(engine.service<engine::TouchInput>().GetAxis("Mouse ScrollWheel"), 0.0f)
        << "the axis lasts one frame";
}

TEST_F(ScriptedInputTest, DragIsATouchThatAimsWhereItLandsOnTheWorld) {
    auto& run = play("drag 100 100 160 70 0.5");
    glm::vec2 total{0.0f};
    int downFrames = 0;
    while (!run.finished()) {
        engine.step(1.0f / 60.0f);
        // look() gives one frame's movement, so the sum is the whole drag: 160 - 100 = 60 across
        // and 70 - 100 = -30 in rows.
        total += engine.service<engine::InputRouter>().look();
        const auto& pointers = engine.service<engine::TouchInput>().pointers();
        ASSERT_EQ(pointers.size(), 1u);
        downFrames += pointers[0].down ? 1 : 0;
        // Ends the test if the touch never lifts, since the loop itself waits on nothing but the
        // script.
        ASSERT_LT(downFrames, 100);
    }
    EXPECT_NEAR(total.x, 60.0f, 1e-3f);
    EXPECT_NEAR(total.y, -30.0f, 1e-3f) << "window rows grow down";
    EXPECT_EQ(engine.service<engine::TouchInput>().pointers()[0].position,
              glm::vec2(160.0f, engine.service<engine::Gui>().screenHeight() - 70.0f))
        << "pointers count from the lower left";
    // Half a second at 60 frames a second.
    EXPECT_EQ(downFrames, 30);
}

TEST_F(ScriptedInputTest, AimedCameraRayHitsTheTarget) {
    GameObject& cameraObject = engine.createObject("Eye");
    // There is no player rig here, so `aim` has to turn the main camera, which this tag marks.
    cameraObject.setTag("MainCamera");
    cameraObject.addComponent<Camera>();
    cameraObject.transform().localPosition = {1.0f, 2.0f, -3.0f};
    GameObject& target = engine.createObject("Target");
    target.transform().localPosition = {-14.0f, 9.0f, 25.0f};
    // The target lies at an offset of (-15, 7, 28), about 32.5 units away. An aim one degree off
    // strays 0.57 units at that range and misses a box this small.
    target.addComponent<BoxCollider>()->size = glm::vec3(0.5f);
    auto& run = play("aim Target");
    engine.step(1.0f / 60.0f);
    ASSERT_FALSE(run.failed()) << run.failure();
    // The ray goes through the centre of the view, where the aspect ratio has no influence on its
    // direction.
    const Ray ray = Camera::main(engine)->viewportPointToRay({0.5f, 0.5f}, 16.0f / 9.0f);
    const auto hit = engine.service<engine::PhysicsWorld>().raycast(ray.origin, ray.direction, 100.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(&hit->collider->gameObject(), &target);
}

// One script line with the failure it should give. The text and field tests below use it as well,
// not just the pref test.
struct PrefCase {
    std::string line;
    std::string failure;  // empty: passes
};

class ExpectPrefTest : public ScriptedInputTest, public ::testing::WithParamInterface<PrefCase> {};

TEST_P(ExpectPrefTest, ComparesIntsAsNumbersAndTheRestAsText) {
    engine.prefs().setInt("Gold", 7);
    engine.prefs().setString("Name", "Agent Smith");
    engine.prefs().setString("Code", "007");
    // Digits stored as a string are compared as text, so "7" does not match "007", while Gold is
    // stored as an int. The expected value is the rest of the line, spaces included, as in "Agent
    // Smith".
    auto& run = play(GetParam().line);
    engine.step(1.0f / 60.0f);
    EXPECT_EQ(run.failure(), GetParam().failure);
    EXPECT_EQ(run.failed(), !GetParam().failure.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Values, ExpectPrefTest,
    ::testing::Values(
        PrefCase{"expect-pref Gold 7", ""},
        PrefCase{"expect-pref Gold 8", "input/t.txt:1: pref \"Gold\" is \"7\", expected \"8\""},
        PrefCase{"expect-pref Gold seven", "input/t.txt:1: pref \"Gold\" is \"7\", expected \"seven\""},
        PrefCase{"expect-pref Name Agent Smith", ""},
        PrefCase{"expect-pref Code 7", "input/t.txt:1: pref \"Code\" is \"007\", expected \"7\""},
        PrefCase{"expect-pref Lives 3", "input/t.txt:1: pref \"Lives\" is not set, expected \"3\""}));

// A label is read from the first active object at the path, so a hidden copy of it does not answer.
TEST_F(ScriptedInputTest, ExpectTextReadsTheShownLabelExactly) {
    GameObject& hidden = engine.createObject("Hud");
    hidden.setActive(false);
    engine.createObject("Gold", &hidden).addComponent<Text>()->text = "99";
    GameObject& hud = engine.createObject("Hud");
    engine.createObject("Gold", &hud).addComponent<Text>()->text = "1 250";
    engine.createObject("Bare", &hud);
    // "1 25" is the start of the shown "1 250", so a prefix is not enough. Bare exists without a
    // Text and Silver does not exist, and the two mistakes get different messages.
    const PrefCase cases[] = {
        {"expect-text Hud/Gold 1 250", ""},
        {"expect-text Hud/Gold 1 25", "input/t.txt:1: \"Hud/Gold\" shows \"1 250\", expected \"1 25\""},
        {"expect-text Hud/Bare 0", "input/t.txt:1: no text on \"Hud/Bare\""},
        {"expect-text Hud/Silver 0", "input/t.txt:1: no active object at \"Hud/Silver\""},
    };
    for (const PrefCase& c : cases) {
        SCOPED_TRACE(c.line);
        auto& run = play(c.line);
        engine.step(1.0f / 60.0f);
        EXPECT_EQ(run.failure(), c.failure);
    }
}

// What a bar or a camera holds is read through the fields the scene sets, the first component of the type.
TEST_F(ScriptedInputTest, ExpectFieldComparesNumbersWithinRoundingAndTheRestExactly) {
    GameObject& bars = engine.createObject("Bars");
    GameObject& damage = engine.createObject("Damage", &bars);
    auto* slider = damage.addComponent<Slider>();
    // Raised first, so that 5.3 lies inside the range when the value is set.
    slider->maxValue = 10.0f;
    slider->setValue(5.3f);
    // A second slider on the same object: reading it instead of the first would give 0.5 and fail
    // the 5.3 cases.
    damage.addComponent<Slider>()->setValue(0.5f);
    damage.addComponent<Text>()->text = "Damage 5.3";
    engine.createObject("Eye", &bars).addComponent<Camera>()->fieldOfView = 30.0f;
    // 5.30001 is 0.00001 away from the stored value and passes as rounding, 5.6 does not, and a
    // word never equals a number. A missing object, a missing component and an unreadable field
    // each have their own message.
    const PrefCase cases[] = {
        {"expect-field Bars/Damage Slider.value 5.3", ""},
        {"expect-field Bars/Damage Slider.value 5.30001", ""},
        {"expect-field Bars/Damage Slider.value 5.6",
         "input/t.txt:1: \"Bars/Damage\" \"Slider.value\" is \"5.3\", expected \"5.6\""},
        {"expect-field Bars/Damage Slider.value high",
         "input/t.txt:1: \"Bars/Damage\" \"Slider.value\" is \"5.3\", expected \"high\""},
        {"expect-field Bars/Damage Slider.wholeNumbers false", ""},
        {"expect-field Bars/Damage Text.text Damage 5.3", ""},
        {"expect-field Bars/Eye Camera.fieldOfView 30", ""},
        {"expect-field Bars/Eye Camera.fieldOfView 60",
         "input/t.txt:1: \"Bars/Eye\" \"Camera.fieldOfView\" is \"30\", expected \"60\""},
        {"expect-field Bars/Damage Slider.onValueChanged 1",
         "input/t.txt:1: \"Bars/Damage\" \"Slider.onValueChanged\" is no number, switch or text field"},
        {"expect-field Bars/Damage Slider.colour 1",
         "input/t.txt:1: \"Bars/Damage\" \"Slider.colour\" is no number, switch or text field"},
        {"expect-field Bars/Eye Slider.value 1", "input/t.txt:1: no \"Slider\" on \"Bars/Eye\""},
        {"expect-field Bars/Range Slider.value 1", "input/t.txt:1: no active object at \"Bars/Range\""},
    };
    for (const PrefCase& c : cases) {
        SCOPED_TRACE(c.line);
        auto& run = play(c.line);
        engine.step(1.0f / 60.0f);
        EXPECT_EQ(run.failure(), c.failure);
    }
}

// A second check of the same sound asks for another play, so a script can tell one shot's sound from the
// next.
TEST_F(ScriptedInputTest, ExpectHeardAsksForAPlaySinceTheLastCheck) {
    AudioSystem& audio = engine.service<AudioSystem>();
    // Puts the event straight into the audio record, so neither a "Player1/Gun" object nor a sound
    // file is needed.
    const auto played = [&audio](const std::string& clip) {
        audio.record({AudioEvent::Kind::PlayOneShot, "Player1/Gun", clip, 1.0f});
    };
    played("shot_marten");
    auto& first = play("expect-heard shot_marten\nexpect-heard shot_marten");
    engine.step(1.0f / 60.0f);
    EXPECT_EQ(first.failure(), "input/t.txt:2: \"shot_marten\" was not heard");

    played("shot_falcon");
    // Two near misses: another clip that starts and the right clip that stops. The play already
    // used by the first script does not count for this new runner either.
    audio.record({AudioEvent::Kind::Stop, "Player1/Gun", "shot_marten", 1.0f});
    auto& other = play("expect-heard shot_marten");
    engine.step(1.0f / 60.0f);
    EXPECT_EQ(other.failure(), "input/t.txt:1: \"shot_marten\" was not heard")
        << "another gun's sound or a stop";

    played("shot_marten");
    auto& again = play("wait 0.1\nexpect-heard shot_marten");
    // The wait of 0.1 s is 6 frames, so the check must still find a play recorded well before it.
    // Twelve steps leave room to finish.
    for (int i = 0; i < 12; ++i) engine.step(1.0f / 60.0f);
    EXPECT_TRUE(again.finished());
    EXPECT_EQ(again.failure(), "");
}

}  // namespace
}  // namespace engine
