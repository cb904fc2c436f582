/*
 * Follows scene changes through the loader and checks the loading overlay from the moment a screen
 * leaves until the next scene plays. The tests leave a scene through its own controls or start
 * component, then step the engine frame by frame and look at the overlay, its bar and the pending
 * or active scene. Staged loads are stretched over several frames by a service that delays
 * readiness. A second fixture works on a copy of the assets with a broken scene in it, to check
 * how a refused load is reported and how the hub returns.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "menus/DailyRewad.h"
#include "menus/TaptoPlayScript.h"
#include "platform/core/PrefStore.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Service.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/Refusal.h"
#include "support/TempDir.h"

namespace {

// Needs a few frames to get each scene ready, as a navigation mesh built on a worker does.
class SlowToPrepare final : public engine::Service {
public:
    // Says yes on the 4th, 8th, 12th call and so on, so three refusals come before each yes. The
    // counter runs on across scenes.
    bool prepareScene(const std::vector<engine::GameObject*>& /*roots*/) override {
        return ++asked_ % 4 == 0;
    }

private:
    int asked_ = 0;
};

class LoadingScreenTest : public MenuFixture {
protected:
    // The loading overlay now drawn, wherever it came from: a carried one is a root of its own.
    engine::GameObject* overlay() {
        // A root of that name is tried first, then a child of each root. An overlay that exists
        // but is switched off, itself or through a parent, does not count.
        for (engine::GameObject* root : engine.roots()) {
            if (root->name() == "Loading" && root->activeInHierarchy()) return root;
            if (engine::GameObject* hud = root->findChild("Loading"); hud && hud->activeInHierarchy())
                return hud;
        }
        return nullptr;
    }

    // Steps until the scene asked for has played a frame, checking each frame on the way: while the load
    // runs the overlay is drawn and its bar never goes back; once the scene plays it is gone.
    void followLoad(const std::string& scene, int& loadingFrames) {
        // The frame count comes back through a reference because the fatal ASSERT_ macros need a
        // function returning void. Such a failure leaves this helper only; the calling test goes
        // on.
        float fill = 0.0f;
        // Both conditions are needed: the name alone may match before the load is done, and a
        // finished load may still be the previous one. The limit of 600 frames is ten seconds of
        // game time.
        for (int i = 0; i < 600 && (openScene() != scene || !engine.scenes().loading().done); ++i) {
            engine.step(kFrame);
            // Frames that end with no load running are not counted or checked, since no overlay is
            // due in them.
            if (engine.scenes().loading().done) continue;
            ++loadingFrames;
            engine::GameObject* shown = overlay();
            ASSERT_NE(shown, nullptr) << "frame " << i << " of the load shows no overlay";
            const float now = shown->findChild("Bar/Fill")->getComponent<engine::Image>()->fillAmount;
            EXPECT_GE(now, fill) << "the bar goes back at frame " << i;
            fill = now;
        }
        // One more frame lets the new scene play before the overlay is required to be gone.
        engine.step(kFrame);
        EXPECT_EQ(openScene(), scene);
        EXPECT_EQ(overlay(), nullptr) << "the overlay outlives the load";
    }
};

// Every way a screen leaves through the loader, under the game's staged loads.
TEST_F(LoadingScreenTest, EveryLoadShowsTheOverlayUntilTheNewScenePlays) {
    engine.scenes().setStaged(true);
    engine.addService<SlowToPrepare>();
    auto order = engine.scenes().buildOrder();
    // The level selection's name is pointed at the street scene, so the hub's play button leads
    // straight to a level whose pause menu the last way can use. The entry moves to the end of the
    // order, so indices shift and scenes are asked for by name.
    std::erase_if(order, [](const engine::SceneEntry& entry) { return entry.name == "3 - LevelSelect"; });
    order.push_back({"3 - LevelSelect", "scenes/street.json"});
    engine.scenes().setBuildOrder(order);
    prefs().setInt("FirstTime", 1);
    prefs().setInt("savedFirstRun", 1);

    struct Way {
        const char* from;
        std::function<void()> leave;
        const char* to;
    };
    // The ways form a chain and their order matters: the start screen leads to the hub, the hub's
    // button to the level, and the level's menu back to the hub. Each starts where the one before
    // it ended.
    const std::vector<Way> ways = {
        {"the start screen",
         [&] {
             // Waits until the start screen itself is playing. It moves on to the hub by itself,
             // and that second load is the one followed.
             engine.scenes().load(0);
             while (!engine.scenes().loading().done || openScene() != "1 - Start") engine.step(kFrame);
         },
         kHub},
        {"the hub's play button", [&] { clickOn("Canvas/PlayButton"); }, "3 - LevelSelect"},
        {"the level's pause menu",
         [&] {
             key("Escape");
             clickOn("Canvas/PausePanel/MenuButton");
         },
         kHub},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.from);
        way.leave();
        int loadingFrames = 0;
        followLoad(way.to, loadingFrames);
        EXPECT_GE(loadingFrames, 2) << "the scene took several frames to get ready";
    }
}

TEST_F(LoadingScreenTest, TheStartScreenGoesOnToTheHubWhateverItsNextSceneSays) {
    for (const char* next : {"2 - MainMenu", "No Such Scene"}) {
        SCOPED_TRACE(next);
        engine::GameObject& start = engine.createObject("Start");
        start.addComponent<TaptoPlayScript>()->NextLevelName = next;
        engine.step(kFrame);
        ASSERT_TRUE(engine.scenes().hasPending());
        // Taking the request also empties it, so the next round's hasPending() can only come from
        // its own start object.
        EXPECT_EQ(engine.scenes().takePending(), engine.scenes().indexOf(kHub));
        engine.destroy(start);
    }
}

TEST_F(LoadingScreenTest, TheDevelopmentResetLeavesOnlyTheMoneyAndStillGoesOn) {
    prefs().setInt("gold", 5);
    prefs().setString("Name", "Ann");
    prefs().setInt("CompletedLevel", 3);
    TaptoPlayScript& start = *engine.createObject("Start").addComponent<TaptoPlayScript>();
    // Set before the first frame, which is when the component acts on it: it clears the store,
    // writes the reset money and still asks for the hub.
    start.isDeletePrefs = true;
    engine.step(kFrame);
    EXPECT_EQ(prefs().getInt("money"), TaptoPlayScript::kResetMoney);
    for (const char* gone : {"gold", "Name", "CompletedLevel"}) EXPECT_FALSE(prefs().hasKey(gone)) << gone;
    EXPECT_EQ(engine.scenes().takePending(), engine.scenes().indexOf(kHub));
}

// Scenes in a copy of the shipped assets, one of them broken.
class RefusedLoadTest : public LoadingScreenTest {
protected:
    // The assets are copied to a temporary directory before the engine is prepared on it, so tests
    // can add or break scenes without touching the shipped ones. The gun selection's name then
    // points at a scene with an unknown component type, whose name must turn up in the error text.
    void prepare() override {
        std::filesystem::copy(SNIPER_TEST_ASSETS, assets.path(), std::filesystem::copy_options::recursive);
        assets.write("scenes/broken.json",
                     R"({"objects": [{"name": "X", "components": [{"type": "NoSuchThing"}]}]})");
        prepareEngine(engine, assets.path());
        auto order = engine.scenes().buildOrder();
        std::erase_if(order,
                      [](const engine::SceneEntry& entry) { return entry.name == "5 - GunSelection"; });
        order.push_back({"5 - GunSelection", "scenes/broken.json"});
        engine.scenes().setBuildOrder(order);
    }

    testsupport::TempDir assets;
};

TEST_F(RefusedLoadTest, ABrokenSceneSaysWhyOnTheOverlayAndTheHubComesBack) {
    for (const bool staged : {false, true}) {
        SCOPED_TRACE(staged ? "staged" : "immediate");
        freshRun();
        engine.scenes().setStaged(staged);
        prefs().setInt("FirstTime", 1);
        prefs().setInt("savedFirstRun", 1);
        open(kHub);
        clickOn("Canvas/ShowroomButton");
        // The refusal must not escape as an exception: it is caught on the way and written on the
        // overlay.
        ASSERT_NO_THROW(engine.stepFrames(3));
        engine::GameObject* shown = overlay();
        ASSERT_NE(shown, nullptr) << "the refusal is said on the overlay";
        const std::string status = shown->findChild("Status")->getComponent<engine::Text>()->text;
        EXPECT_NE(status.find("\"5 - GunSelection\" could not be loaded"), std::string::npos) << status;
        EXPECT_NE(status.find("NoSuchThing"), std::string::npos) << "it names the reason: " << status;
        // The message stays up for a while before the hub is loaded again; 3.1 seconds and three
        // frames cover the wait and that load.
        engine.stepSeconds(3.1f);
        engine.stepFrames(3);
        EXPECT_EQ(openScene(), kHub);
        EXPECT_EQ(overlay(), nullptr);
        clickOn("Canvas/ExitButton");
        // The local variable `shown` hides the fixture's method of that name, hence `this->`. The
        // click proves that the hub takes input again and is not merely drawn.
        EXPECT_TRUE(this->shown("Canvas/ExitDialog")) << "the hub that came back answers";
    }
}

// The start screen written before its overlay shows it before the overlay's first frame.
TEST_F(RefusedLoadTest, AnOverlayShownBeforeItsFirstFrameStillGoesWithTheLoad) {
    assets.write("scenes/first.json", R"({"objects": [
        {"name": "Start", "components": [{"type": "TaptoPlayScript", "fields": {"loading": "Loading"}}]},
        {"name": "Loading", "prefab": "LoadingOverlay"}]})");
    auto order = engine.scenes().buildOrder();
    // Only the file of the first entry changes. Its name stays "1 - Start", which the wait below
    // compares against.
    order.front().file = "scenes/first.json";
    engine.scenes().setBuildOrder(order);
    engine.scenes().setStaged(true);
    engine.addService<SlowToPrepare>();
    engine.scenes().load(0);
    while (!engine.scenes().loading().done || openScene() != "1 - Start") engine.step(kFrame);
    int loadingFrames = 0;
    followLoad(kHub, loadingFrames);
}

TEST_F(RefusedLoadTest, WhenTheHubItselfIsBrokenTheErrorEndsTheRun) {
    auto order = engine.scenes().buildOrder();
    for (auto& entry : order)
        if (entry.name == kHub) entry.file = "scenes/broken.json";
    engine.scenes().setBuildOrder(order);
    engine.scenes().load(0);
    // The first step plays the start screen, which asks for the hub. The second step meets the
    // broken hub and must throw.
    engine.step(kFrame);
    EXPECT_THROW(engine.step(kFrame), engine::LoadError) << "returning to a broken hub would never end";
}

TEST_F(RefusedLoadTest, ASceneMayNotSetTheDevelopmentReset) {
    assets.write("scenes/reset.json",
                 R"({"objects": [{"name": "Start", "components": [{"type": "TaptoPlayScript", "fields": {
                    "loading": "Start", "isDeletePrefs": true}}]}]})");
    const std::string refusal = testsupport::refusal([&] { engine.loader().loadScene("scenes/reset.json"); });
    // The message leads from the outside in: file, object, component, field.
    EXPECT_NE(refusal.find("scenes/reset.json: Start: TaptoPlayScript: isDeletePrefs:"), std::string::npos)
        << refusal;
}

}  // namespace
