/*
 * Opens the companion screen in a real scene and checks it from outside: through object
 * transforms, shown objects, label texts, log lines and the stored profile. A case sets the
 * profile or the companion count, opens the screen, calls an operation or clicks, steps the engine
 * and then reads the result. Companion numbers come in two forms that must not be mixed:
 * activeObjectIdx and the list indices start at 0, while companionNo and the profile keys start at
 * 1. The chosen number is class-wide state and outlives a scene, so table-driven tests begin a
 * pass with a fresh run. Invalid scene data is tested apart, on a copy of the assets.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "camera/SmoothCameraAdvanced.h"
#include "menus/MenuFixture.h"
#include "menus/SquadSelection.h"
#include "platform/audio/AudioSystem.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "profile/Data.h"
#include "support/FailingPrefStore.h"
#include "support/Refusal.h"
#include "support/TempDir.h"

namespace {

using testsupport::FailingKeyStore;

namespace fs = std::filesystem;

const char* const kSquad = "8 - SquadSelection";
// The orbit rig follows the front of the turntable, carried as its child.
const char* const kCamera = "Front/Camera";
// The order is the companion index: entry 1 is "Mia", whose model, card and price sit at index 1
// and whose profile key is "Companion2". Reordering the names breaks the indices in the tests
// below.
const std::vector<std::string> kNames = {"Ray", "Mia", "Bruno", "Kit"};

// The index must be 0 to 3, since nothing checks it before the lookup.
std::string model(int i) { return "Turntable/" + kNames[static_cast<std::size_t>(i)]; }
std::string card(int i) { return "Canvas/Cards/" + kNames[static_cast<std::size_t>(i)]; }

// The turntable's turn about its vertical axis, in 0..360.
float yawOf(const engine::GameObject& object) {
    // With x as the first argument the angle is 0 facing +z and 90 facing +x. Facing -x gives -90,
    // which is returned as 270.
    const glm::vec3 forward = object.transform().forward();
    const float degrees = glm::degrees(std::atan2(forward.x, forward.z));
    // A hair below zero counts as zero. Otherwise a table at rest at -0.005 would read 359.995 and
    // fail a comparison with 0.
    return degrees < -0.01f ? degrees + 360.0f : std::max(degrees, 0.0f);
}

class SquadSelectionTest : public MenuFixture {
protected:
    SquadSelection& squad() { return component<SquadSelection>("Squad"); }
    std::string label(const std::string& path) { return component<engine::Text>(path).text; }

    // The screen with only its first `count` companions, opened afresh as the scene would open then.
    void openWith(int count, int front = 0) {
        // The scene opens whole first and is then cut down, so count should be 0 to 4. A larger
        // one would lengthen the lists with empty entries instead of trimming them.
        open(kSquad);
        SquadSelection& s = squad();
        for (int i = count; i < static_cast<int>(kNames.size()); ++i) object(model(i)).setActive(false);
        // These lists and prices run in parallel by companion index, so they are cut to the same
        // length.
        for (auto* list : {&s.buses, &s.specs, &s.InsideCompanion})
            list->resize(static_cast<std::size_t>(count));
        s.prices.resize(static_cast<std::size_t>(count));
        s.activeObjectIdx = front;
        // Switching the object off and on makes the component set itself up again from the trimmed
        // lists and the new front index.
        object("Squad").setActive(false);
        object("Squad").setActive(true);
        engine.stepFrames(1);
    }

    // The model standing nearest the camera.
    int nearestToCamera() {
        // Measures positions in the world, not activeObjectIdx, so a table that turned the wrong
        // way is caught even when the index is right. With no companions the result is -1, and on
        // a tie the lower index wins.
        const glm::vec3 eye = object(kCamera).transform().position();
        int nearest = -1;
        float best = 1e9f;
        for (std::size_t i = 0; i < squad().InsideCompanion.size(); ++i) {
            const float d = glm::distance(eye, squad().InsideCompanion[i]->transform().position());
            if (d < best) best = d, nearest = static_cast<int>(i);
        }
        return nearest;
    }
    // Whether the model looks straight at the camera across the floor.
    bool facesCamera(int i) {
        const engine::Transform& placed = object(model(i)).transform();
        glm::vec3 toEye = object(kCamera).transform().position() - placed.position();
        // Heights are dropped from both directions, since a camera above or below the model would
        // otherwise tilt the comparison.
        toEye.y = 0.0f;
        glm::vec3 forward = placed.forward();
        forward.y = 0.0f;
        // The dot product of two unit vectors is the cosine of the angle between them, so 0.999
        // allows about 2.6 degrees.
        return glm::dot(glm::normalize(toEye), glm::normalize(forward)) > 0.999f;
    }
    // A new run on a new profile.
    void freshPlayer() {
        // Without the new store, gold and purchases written by one case would still be there for
        // the next.
        freshRun();
        engine.setPrefs(std::make_unique<engine::MemoryPrefStore>());
    }
    bool buttonsShown() { return shown("Canvas/LeftButton") && shown("Canvas/RightButton"); }
};

// Every companion count: which one comes to the front, the way and how far the table turns, the buttons
// while it turns, and the sizes once it stops.
TEST_F(SquadSelectionTest, TheTurntableBringsTheNextOrPreviousCompanionToTheFrontTheShortWayRound) {
    struct Case {
        // The start and end are list indices, and the step is 1 for the right button or -1 for the
        // left.
        int count, from, step;
        int to;
        float halfway, angle;  // the table's turn half a second in, and at rest
    };
    // A companion at index i is in front at i * 360 / count degrees. With three, going from 1 to 2
    // turns 120 to 240 and passes 180 halfway. With four, going from 3 to 0 runs on from 270 to
    // 360, so it passes 315 and rests at 0. With two, both ways are equally long and the step
    // decides: right climbs from 180 to 360, left falls from 360 to 180, and both pass 270.
    const Case cases[] = {
        {4, 0, 1, 1, 45, 90},    {4, 1, 1, 2, 135, 180}, {4, 3, 1, 0, 315, 0},
        {4, 0, -1, 3, 315, 270}, {4, 2, -1, 1, 135, 90}, {3, 1, 1, 2, 180, 240},
        {3, 2, 1, 0, 300, 0},    {2, 1, 1, 0, 270, 0},   {2, 0, -1, 1, 270, 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " companions, from " + std::to_string(c.from) + " step " +
                     std::to_string(c.step));
        freshRun();
        openWith(c.count, c.from);
        ASSERT_EQ(nearestToCamera(), c.from) << "the scene's front companion stands in front at once";
        if (c.step > 0)
            squad().RightFun();
        else
            squad().LeftFun();
        // The index, the number and the card change within the call itself, before a frame has
        // run. Only the table's turn takes time.
        EXPECT_EQ(squad().activeObjectIdx, c.to);
        EXPECT_EQ(SquadSelection::companionNo, c.to + 1);
        for (int i = 0; i < c.count; ++i) EXPECT_EQ(shown(card(i)), i == c.to) << "card " << i;
        // Half a second is the middle of the turn. The next 0.6 seconds carry it past its end, and
        // the last 0.3 give the model sizes time to settle for the exact comparison.
        engine.stepSeconds(0.5f);
        EXPECT_FALSE(shown("Canvas/LeftButton")) << "hidden while the table turns";
        EXPECT_FALSE(shown("Canvas/RightButton"));
        EXPECT_NEAR(yawOf(object("Turntable")), c.halfway, 1.0f);
        // Asked for while the table is still moving. Were it accepted, the index would move one
        // past the expected companion and the resting angle below would be wrong too.
        squad().RightFun();
        EXPECT_EQ(squad().activeObjectIdx, c.to) << "a turn asked for mid-turn is ignored";
        engine.stepSeconds(0.6f);
        EXPECT_TRUE(buttonsShown());
        EXPECT_NEAR(yawOf(object("Turntable")), c.angle, 0.01f);
        EXPECT_EQ(nearestToCamera(), c.to);
        EXPECT_TRUE(facesCamera(c.to));
        engine.stepSeconds(0.3f);
        for (int i = 0; i < c.count; ++i)
            EXPECT_FLOAT_EQ(object(model(i)).transform().localScale.x,
                            i == c.to ? SquadSelection::kFrontScale : SquadSelection::kBackScale)
                << "model " << i;
    }
}

// With one companion the next one is itself, so the buttons must stay visible because no turn
// begins. With none there is no valid index, and an operation that looked one up would read past
// the empty lists.
TEST_F(SquadSelectionTest, OneCompanionStaysStillAndNoneMakesEveryButtonANoOp) {
    openWith(1);
    squad().RightFun();
    EXPECT_EQ(SquadSelection::companionNo, 1);
    EXPECT_TRUE(buttonsShown()) << "nothing to turn to";
    EXPECT_EQ(label("Canvas/Purchase/Price"), "Owned");

    freshRun();
    openWith(0);
    EXPECT_EQ(SquadSelection::companionNo, 0);
    // Read after the screen has opened with empty lists, so the later comparison shows that the
    // four operations left the label alone.
    const std::string priceBefore = label("Canvas/Purchase/Price");
    // Calling by operation name covers the name lookup as well as the method behind it.
    for (const char* operation : {"RightFun", "LeftFun", "BuyButton", "SelectVehicle"})
        squad().callOperation(operation, {});
    // Two frames give a scene change time to show, had SelectVehicle wrongly asked for one.
    engine.stepFrames(2);
    EXPECT_EQ(openScene(), kSquad);
    EXPECT_EQ(label("Canvas/Purchase/Price"), priceBefore) << "the scene's own state is left";
    EXPECT_TRUE(buttonsShown());
}

// The companion last in front in this run is not the one the table shows on a return; lock, price and a
// select follow the one in front.
TEST_F(SquadSelectionTest, AReturnShowsTheScenesFrontCompanionWhateverWasInFrontBefore) {
    // Index 2 is companion number 3. It rests at 2 * 90 = 180 degrees and costs 80.
    SquadSelection::companionNo = 3;
    openWith(4, 2);
    EXPECT_EQ(SquadSelection::companionNo, 3);
    EXPECT_EQ(nearestToCamera(), 2);
    EXPECT_TRUE(facesCamera(2));
    EXPECT_NEAR(yawOf(object("Turntable")), 180.0f, 0.01f);
    EXPECT_EQ(label("Canvas/Purchase/Price"), "80");

    SquadSelection::companionNo = 4;
    freshRun();
    // Set again after the fresh run, so that the stale number is certainly in place when the scene
    // opens. Opening must replace it with 1, the number of the scene's front index 0.
    SquadSelection::companionNo = 4;
    open(kSquad);
    EXPECT_EQ(SquadSelection::companionNo, 1);
    EXPECT_EQ(label("Canvas/Purchase/Price"), "Owned");
    EXPECT_FALSE(shown("Canvas/Lock"));
    EXPECT_FALSE(shown("Canvas/Purchase/BuyButton"));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(shown(card(i)), i == 0);
}

TEST_F(SquadSelectionTest, SelectContinuesOnlyWithAnOwnedCompanionAndOnlyToABuiltScene) {
    struct Case {
        const char* what;
        int front;  // 0 is free, 1 is bought or not
        bool bought, nextBuilt;
        bool leaves, hinted;
    };
    const Case cases[] = {
        {"the free companion", 0, false, true, true, false},
        {"a bought companion", 1, true, true, true, false},
        {"a locked companion", 1, false, true, false, true},
        {"the next screen taken out of the build", 0, false, false, false, false},
    };
    // Kept so that a pass can start from the full order again, because the passes below replace or
    // remove an entry.
    const auto shipped = engine.scenes().buildOrder();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshPlayer();
        engine.scenes().setBuildOrder(shipped);
        // Written before the screen opens, as it would be for a player who bought the companion on
        // an earlier visit.
        prefs().setInt("Companion2", c.bought ? 1 : 0);
        openWith(4, c.front);
        // The screen after is a second squad screen here, which shows no advert card over the next case.
        auto order = shipped;
        // Only the file behind the entry changes. The name stays, so openScene() and the log still
        // report "3 - LevelSelect".
        for (engine::SceneEntry& entry : order)
            if (entry.name == "3 - LevelSelect") entry.file = "scenes/squad.json";
        if (!c.nextBuilt)
            std::erase_if(order, [](const engine::SceneEntry& e) { return e.name == "3 - LevelSelect"; });
        // The new order is set only after the squad screen is open. Its load refuses a nextScene
        // that the build order does not hold, so removing the entry earlier would fail the load
        // instead of testing the button.
        engine.scenes().setBuildOrder(order);
        // Marks where the log stood before the click, so that lines from opening the screen or
        // from earlier cases are not taken for its answer.
        const std::size_t linesBefore = engine.log().lines().size();
        clickOn("Canvas/Purchase/SelectButton");
        engine.stepFrames(2);
        const std::vector<std::string> said(
            engine.log().lines().begin() + static_cast<std::ptrdiff_t>(linesBefore),
            engine.log().lines().end());
        // Compares whole lines, so a longer message that merely contains the text does not count.
        const auto saidLine = [&said](const std::string& line) {
            return std::find(said.begin(), said.end(), line) != said.end();
        };
        EXPECT_EQ(saidLine("Please puy the Bus first"), c.hinted);
        EXPECT_EQ(saidLine("Loading scene 3 - LevelSelect"), c.leaves);
        // The checks after this concern a screen that stayed open, so a case that left it ends
        // here.
        if (c.leaves) {
            EXPECT_EQ(openScene(), "3 - LevelSelect");
            continue;
        }
        EXPECT_FALSE(rootShown("Loading")) << "no overlay over a screen that stays";
        // The notice is for a locked companion alone. With the next scene missing, the screen
        // stays without showing it.
        EXPECT_EQ(component<MenuNotice>("Canvas/Notice").showing(), c.hinted);
        if (c.hinted) {
            EXPECT_EQ(label("Canvas/Notice/Box/Body"), SquadSelection::lockedHint());
        }
    }
}

TEST_F(SquadSelectionTest, BuyingTakesTheGoldAndGrantsTheCompanionTogetherOrAsksForMoreGold) {
    struct Case {
        const char* what;
        int gold, front;
        bool ownedBefore;
        int goldAfter;
        bool ownedAfter, askedForGold;
    };
    // The prices used are 0 at index 0, 40 at index 1 and 150 at index 3. So 40 gold leaves 0 and
    // 500 leaves 350, while 39 is one short and stays untouched.
    const Case cases[] = {
        {"exactly the price", 40, 1, false, 0, true, false},
        {"more than the price", 500, 3, false, 350, true, false},
        {"one short", 39, 1, false, 39, false, true},
        {"a damaged negative balance", -5, 1, false, -5, false, true},
        {"already owned", 500, 1, true, 500, true, false},
        {"the free one", 500, 0, false, 500, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshPlayer();
        prefs().setInt("gold", c.gold);
        const std::string key = "Companion" + std::to_string(c.front + 1);
        if (c.ownedBefore) prefs().setInt(key, 1);
        openWith(4, c.front);
        int updates = 0;
        // Subscribed once the screen is open, so the count covers what BuyButton() causes and not
        // the setup.
        Data::SubscribeOnUpdateValue([&updates] { ++updates; });
        EXPECT_EQ(shown("Canvas/Purchase/BuyButton"), !c.ownedBefore && c.front != 0);
        // Called directly because the button is hidden for a companion already owned, and those
        // cases must show that a second purchase takes nothing.
        squad().BuyButton();
        EXPECT_EQ(prefs().getInt("gold"), c.goldAfter);
        EXPECT_EQ(squad().owned(c.front + 1), c.ownedAfter);
        // The free companion is owned without a stored flag, so its key still reads 0 after the
        // call.
        EXPECT_EQ(prefs().getInt(key), c.ownedAfter && c.front != 0 ? 1 : 0);
        // A real purchase changes both the gold and the companion but tells its listeners once. A
        // refused or needless one tells them nothing.
        const bool bought = c.ownedAfter && !c.ownedBefore && c.front != 0;
        EXPECT_EQ(updates, bought ? 1 : 0);
        EXPECT_EQ(shown("Canvas/NoGold"), c.askedForGold);
        if (c.askedForGold) {
            // Both cases that ask for gold stand at index 1, hence the fixed price of 40. The
            // dialog words a balance of -5 as 0, while the gold labels below show the stored -5.
            EXPECT_EQ(label("Canvas/NoGold/Dialog/Body"),
                      "Not enough gold: this companion costs 40 gold and you have " +
                          std::to_string(std::max(c.gold, 0)) + ".");
        }
        EXPECT_EQ(label("Canvas/Purchase/Price"), c.ownedAfter ? "Owned" : "40");
        EXPECT_EQ(shown("Canvas/Lock"), !c.ownedAfter);
        EXPECT_EQ(label("Canvas/Purchase/Gold"), std::to_string(c.goldAfter));
        EXPECT_EQ(label("Canvas/CurrencyBar/Gold"), std::to_string(c.goldAfter));
    }
}

TEST_F(SquadSelectionTest, APurchaseCutShortLeavesBothTheGoldAndTheCompanionAsTheyWere) {
    // Failing either write in turn covers both orders of storing. Whichever value is written first
    // must be put back or held back when the other one fails.
    for (const char* failing : {"gold", "Companion2"}) {
        SCOPED_TRACE(std::string("failing write: ") + failing);
        freshRun();
        auto store = std::make_unique<FailingKeyStore>();
        // The engine takes ownership of the store below. Moving the pointer does not move the
        // object, so this reference stays usable while the engine keeps that store.
        FailingKeyStore& kept = *store;
        kept.setInt("gold", 100);
        engine.setPrefs(std::move(store));
        openWith(4, 1);
        int updates = 0;
        Data::SubscribeOnUpdateValue([&updates] { ++updates; });
        // Armed only now, so that setting the gold and opening the screen go through and the
        // purchase is what meets the failure.
        kept.failWritesOf(failing);
        // The store's error must reach the caller and not be swallowed, and listeners must not
        // hear of a purchase that did not happen.
        EXPECT_THROW(squad().BuyButton(), engine::PrefStoreError);
        EXPECT_EQ(kept.getInt("gold"), 100);
        EXPECT_EQ(kept.getInt("Companion2"), 0);
        EXPECT_EQ(updates, 0);
    }
}

TEST_F(SquadSelectionTest, TheSoundButtonsStoreTheSwitchAsTheHubDoes) {
    open(kSquad);
    // The button names the current state, so clicking the "on" button mutes: PlayerState becomes
    // 1, the volume 0, and the "off" button takes its place.
    clickOn("Canvas/SoundOnButton");
    EXPECT_EQ(prefs().getInt("PlayerState"), 1);
    EXPECT_FLOAT_EQ(engine.service<engine::AudioSystem>().volume(), 0.0f);
    EXPECT_TRUE(shown("Canvas/SoundOffButton"));
    EXPECT_FALSE(shown("Canvas/SoundOnButton"));
    open("2 - MainMenu");
    EXPECT_FLOAT_EQ(engine.service<engine::AudioSystem>().volume(), 0.0f) << "the next screen keeps it";
    open(kSquad);
    clickOn("Canvas/SoundOffButton");
    EXPECT_EQ(prefs().getInt("PlayerState"), 0);
    EXPECT_FLOAT_EQ(engine.service<engine::AudioSystem>().volume(), 1.0f);
}

// A scene that would break the screen at play is refused at load, naming the field.
TEST(SquadSelectionScene, TablesThatDoNotMatchTheCompanionsAreRefusedAtLoad) {
    // The cases overwrite the scene file, so they work on a copy of the asset tree.
    testsupport::TempDir assets;
    fs::copy(SNIPER_TEST_ASSETS, assets.path(), fs::copy_options::recursive);
    std::ifstream shipped(assets.path() / "scenes" / "squad.json");
    const nlohmann::json scene = nlohmann::json::parse(shipped);
    // Returns a reference into the document passed in, so assigning through it edits that
    // document. It relies on SquadSelection being the first component of the Squad object.
    const auto squadFields = [](nlohmann::json& s) -> nlohmann::json& {
        for (auto& root : s["objects"])
            if (root["name"] == "Squad") return root["components"][0]["fields"];
        throw std::logic_error("no Squad object");
    };
    struct Case {
        const char* field;
        nlohmann::json value;
        std::string reason;
    };
    // A model has only to stand under the turntable: "Turntable/Disc" is accepted although it is
    // no companion, and "Camera" is refused. The front index may be 0 to 3, so 4 is the first one
    // out of range.
    const Case cases[] = {
        {"specs", {"Canvas/Cards/Ray"}, "specs: shorter than buses: every companion needs its panel"},
        {"prices", {0, 40, 80}, "prices: shorter than buses: every companion needs its price"},
        {"prices", {0, -40, 80, 150}, "prices[1]: must lie between 0 and 1000000000"},
        {"InsideCompanion", {"Turntable/Ray"}, "InsideCompanion: must hold one model per entry of buses"},
        {"InsideCompanion",
         {"Turntable/Ray", "Turntable/Mia", "Turntable/Bruno", "Turntable/Disc"},
         "(accepted)"},
        {"InsideCompanion",
         {"Turntable/Ray", "Turntable/Mia", "Turntable/Bruno", "Camera"},
         "InsideCompanion: entry 3 does not stand on the cylender"},
        {"activeObjectIdx", 4, "activeObjectIdx: names no companion of the 4"},
        {"nextScene", "4 - Garage", "nextScene: no scene '4 - Garage' in the build order"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // Each pass breaks a new copy, so exactly one field is wrong at a time and the message can
        // be tied to it.
        nlohmann::json broken = scene;
        squadFields(broken)[c.field] = c.value;
        assets.write("scenes/squad.json", broken.dump());
        // Class-wide values survive the engine of the previous pass, so they are cleared before
        // the next engine is built.
        engine::ClassWideState::resetAll();
        engine::Engine engine;
        prepareEngine(engine, assets.path());
        engine.setPrefs(std::make_unique<engine::MemoryPrefStore>());
        const std::string message =
            testsupport::refusal([&] { engine.loader().loadScene("scenes/squad.json"); });
        if (c.reason == "(accepted)")
            EXPECT_EQ(message, c.reason);
        else
            EXPECT_NE(message.find("scenes/squad.json: Squad: SquadSelection: " + c.reason),
                      std::string::npos)
                << message;
    }
}

// The screen's camera is the orbit rig on the turntable's front: the wheel zooms it only as far as its
// limits, and the companion in front stays in the middle of the view either way.
TEST_F(SquadSelectionTest, TheWheelZoomsTheOrbitCameraWithinItsLimitsKeepingTheFrontCompanionInView) {
    open(kSquad);
    const SmoothCameraAdvanced& rig = component<SmoothCameraAdvanced>(kCamera);
    // Gives the distance from the lens to a point one unit above the front model's origin, and the
    // angle in degrees between that point and the centre of the view.
    const auto lensToFront = [this] {
        const engine::Transform& lens = object(kCamera).transform();
        const glm::vec3 chest = object(model(0)).transform().position() + glm::vec3(0.0f, 1.0f, 0.0f);
        const glm::vec3 toChest = chest - lens.position();
        return std::pair{glm::length(toChest),
                         glm::degrees(std::acos(glm::dot(glm::normalize(toChest), lens.forward())))};
    };
    const auto [startDistance, startAngle] = lensToFront();
    EXPECT_LT(startAngle, 5.0f);
    for (const float notch : {1.0f, -1.0f}) {
        SCOPED_TRACE(notch > 0 ? "zoomed in" : "zoomed out");
        // Sixty notches are meant to overrun the limit. The second pass starts from the near limit
        // and so has to cross the whole zoom range.
        for (int i = 0; i < 60; ++i) frame([notch](engine::InputRouter& in) { in.wheel(notch); });
        // The distance glides to its target, so it needs time to settle before the exact
        // comparison.
        engine.stepSeconds(3.0f);
        EXPECT_FLOAT_EQ(rig.distance.current, notch > 0 ? rig.distance.min : rig.distance.max);
        const auto [distance, angle] = lensToFront();
        // Two arguments: whether the lens is nearer than at the start, and whether this pass
        // zoomed in. They must agree.
        EXPECT_EQ(distance<startDistance, notch> 0);
        EXPECT_LT(angle, 8.0f);
        EXPECT_EQ(nearestToCamera(), 0);
    }
}

// The arrows move the focus between the screen's buttons, so the rig pans with A and D instead, each held
// to its limit.
TEST_F(SquadSelectionTest, HeldAAndDPanTheOrbitCameraToEachSide) {
    open(kSquad);
    const SmoothCameraAdvanced& rig = component<SmoothCameraAdvanced>(kCamera);
    // D runs first, so the A pass starts at the right limit and has to cross the full range to
    // reach the left one.
    for (const auto& [key, limit] : {std::pair{"D", rig.panX.max}, std::pair{"A", rig.panX.min}}) {
        SCOPED_TRACE(key);
        // The key counts as held from this frame until the release below. Without the release, D
        // would still be down during the A pass.
        frame([key](engine::InputRouter& in) { in.key(key, true); });
        engine.stepSeconds(2.0f);
        frame([key](engine::InputRouter& in) { in.key(key, false); });
        EXPECT_FLOAT_EQ(rig.panX.current, limit);
    }
}

// A player with gold from the levels goes from the hub to the squad, turns to the medic, buys her, sees
// her owned and goes back, all by clicks and keys through the input router.
TEST_F(SquadSelectionTest, FromTheHubAPlayerTurnsToACompanionBuysHerAndGoesBack) {
    prefs().setInt("FirstTime", 1);
    prefs().setInt("savedFirstRun", 1);
    // Ten short of the medic's price of 40, so the first attempt to buy must end in the question
    // about gold.
    prefs().setInt("gold", 30);
    open("2 - MainMenu");
    clickOn("Canvas/SquadButton");
    engine.stepFrames(3);
    ASSERT_EQ(openScene(), kSquad);
    EXPECT_EQ(label("Canvas/Purchase/Price"), "Owned");
    EXPECT_EQ(label("Canvas/Cards/Ray/Name"), "Ray");

    clickOn("Canvas/RightButton");
    // Longer than a turn, because the arrows are hidden and ignored until the table stops.
    engine.stepSeconds(1.3f);
    EXPECT_EQ(nearestToCamera(), 1);
    EXPECT_TRUE(shown(card(1)));
    EXPECT_EQ(label("Canvas/Purchase/Price"), "40");
    EXPECT_TRUE(shown("Canvas/Lock"));

    clickOn("Canvas/Purchase/BuyButton");
    EXPECT_TRUE(shown("Canvas/NoGold"));
    EXPECT_EQ(prefs().getInt("gold"), 30);
    key("Escape");
    engine.stepFrames(2);
    EXPECT_FALSE(shown("Canvas/NoGold")) << "Esc closes the question, not the screen";
    EXPECT_EQ(openScene(), kSquad);

    // Topped up in the store while the screen is open, so the purchase must read the balance
    // afresh. 45 less 40 leaves the 5 checked below.
    prefs().setInt("gold", 45);
    clickOn("Canvas/Purchase/BuyButton");
    EXPECT_EQ(label("Canvas/Purchase/Price"), "Owned");
    EXPECT_FALSE(shown("Canvas/Lock"));
    EXPECT_FALSE(shown("Canvas/Purchase/BuyButton"));
    EXPECT_EQ(label("Canvas/CurrencyBar/Gold"), "5");
    EXPECT_EQ(prefs().getInt("gold"), 5);
    EXPECT_EQ(prefs().getInt("Companion2"), 1);

    clickOn("Canvas/BackButton");
    engine.stepFrames(3);
    EXPECT_EQ(openScene(), "2 - MainMenu");
    clickOn("Canvas/SquadButton");
    engine.stepFrames(3);
    // The screen opens on index 0 again, so three left turns pass 3 and 2 and end on 1, the
    // companion just bought.
    clickOn("Canvas/LeftButton");
    engine.stepSeconds(1.3f);
    clickOn("Canvas/LeftButton");
    engine.stepSeconds(1.3f);
    clickOn("Canvas/LeftButton");
    engine.stepSeconds(1.3f);
    EXPECT_EQ(nearestToCamera(), 1);
    EXPECT_EQ(label("Canvas/Purchase/Price"), "Owned") << "kept across visits";
    // No question is open this time, so the same key leaves the screen.
    key("Escape");
    engine.stepFrames(3);
    EXPECT_EQ(openScene(), "2 - MainMenu");
}

}  // namespace
