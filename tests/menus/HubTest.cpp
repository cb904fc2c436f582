/*
 * Drives the main menu scene through clicks, keys and stored profile values, and checks its
 * labels, panels, volume and scene changes. Most tests write the profile first and then open the
 * hub, since the scene takes its opening state from those values. Where one test covers several
 * cases, it starts a new run for each, and clears the profile when leftovers would matter. The
 * consent test builds its own engines over a database file, to show that an answer survives a
 * restart.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "menus/GettingName.h"
#include "menus/MainMenu.h"
#include "menus/MenuNotice.h"
#include "menus/PlayerState.h"
#include "menus/UpdateValues.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/PrefStore.h"
#include "platform/prefs/SqlitePrefStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "profile/Data.h"
#include "profile/ProfileKeys.h"
#include "support/TempDir.h"

namespace {

class HubTest : public MenuFixture {
protected:
    // A player who has answered the first-run questions, so nothing covers the hub.
    void openAnswered() {
        // FirstTime is 1 once the consent question has been answered and savedFirstRun is 1 once a
        // name has been kept. Both are written before the scene opens, so neither panel covers the
        // buttons the tests click.
        prefs().setInt("FirstTime", 1);
        prefs().setInt("savedFirstRun", 1);
        open(kHub);
    }

    std::string label(const std::string& path) { return component<engine::Text>(path).text; }
    float volume() { return engine.service<engine::AudioSystem>().volume(); }
};

TEST_F(HubTest, AFreshProfileMeetsTheConsentQuestionOverTheNameEntryOnAnEmptyHub) {
    open(kHub);
    EXPECT_TRUE(shown("Canvas/ConsentPanel"));
    EXPECT_TRUE(shown("Canvas/NamePanel"));
    EXPECT_EQ(label("Canvas/CurrencyBar/Gold"), "0");
    EXPECT_EQ(label("Canvas/CurrencyBar/Money"), "0");
    EXPECT_FLOAT_EQ(component<engine::Image>("Canvas/Player/Progress/Fill").fillAmount, 0.0f);
    EXPECT_FLOAT_EQ(volume(), 1.0f);

    // The click is aimed at the entry field, which lies beneath the consent question. If the press
    // fell through, the field would take focus and a player could type a name before answering.
    clickOn("Canvas/NamePanel/Dialog/Entry");
    EXPECT_FALSE(component<engine::InputField>("Canvas/NamePanel/Dialog/Entry").focused())
        << "the open question takes every press";
}

// Either answer is kept with the question's end; a later start of the game never asks again.
TEST_F(HubTest, TheConsentAnswerIsAskedOnceAndKeptAcrossARestart) {
    struct Case {
        const char* button;
        int stored;
    };
    for (const Case& c :
         {Case{"First", MainMenu::kConsentPersonalised}, Case{"Second", MainMenu::kConsentNotPersonalised}}) {
        SCOPED_TRACE(c.button);
        testsupport::TempDir folder;
        const std::string file = (folder.path() / "profile.db").string();
        // The first pass answers the question and the second looks for what was kept. Each pass
        // destroys its engine and store at the end, so the second start knows only what reached
        // the database file.
        for (int start = 0; start < 2; ++start) {
            engine::Engine run;
            testsupport::prepareHeadlessGame(run);
            // The file-backed store goes in before the scene loads, so the hub reads its first-run
            // state from the file and not from whatever prefs the engine held before.
            run.setPrefs(std::make_unique<engine::SqlitePrefStore>(file, &ProfileKeys::TypeOf));
            run.service<engine::Gui>().setScreenSize(1280, 720);
            run.scenes().load(kHub);
            run.stepFrames(2);
            engine::GameObject* panel = run.find("Canvas/ConsentPanel");
            if (start == 1) {
                EXPECT_EQ(panel, nullptr) << "the question is not asked again";
                EXPECT_EQ(run.prefs().getInt("AdConsent"), c.stored);
                continue;
            }
            ASSERT_NE(panel, nullptr);
            // The key reads 0 before the press, so the stored value checked later must come from
            // this answer.
            EXPECT_EQ(run.prefs().getInt("AdConsent"), 0);
            const std::string button = std::string("Canvas/ConsentPanel/Dialog/Choices/") + c.button;
            const auto at =
                testsupport::drawnCentre(run, testsupport::objectAt(run, button), {1280.0f, 720.0f});
            ASSERT_TRUE(at.has_value());
            auto& router = run.service<engine::InputRouter>();
            // Press and release are sent on separate frames, as a real click would arrive. The
            // hook runs on each step, so it is cleared afterwards; otherwise the release would be
            // sent again on every frame of the wait below.
            run.hooks().pollInput = [&] { router.mouseButton(engine::MouseButton::Left, true, *at); };
            run.step(kFrame);
            run.hooks().pollInput = [&] { router.mouseButton(engine::MouseButton::Left, false, *at); };
            run.step(kFrame);
            run.hooks().pollInput = nullptr;
            run.stepSeconds(0.3f);
            EXPECT_EQ(run.find("Canvas/ConsentPanel"), nullptr);
            EXPECT_EQ(run.prefs().getInt("AdConsent"), c.stored);
            EXPECT_EQ(run.prefs().getInt("FirstTime"), 1);
        }
    }
}

TEST_F(HubTest, TheNameEntryKeepsOnlyANameWorthShowing) {
    const std::string cap(GettingName::kMaxLength, 'x');
    std::string accents;
    // Each of these characters takes two bytes in UTF-8, so this string holds kMaxLength
    // characters in twice as many bytes. It must be kept whole, which shows that the limit counts
    // characters and that a cut never splits one.
    for (int i = 0; i < GettingName::kMaxLength; ++i) accents += "\xC3\xA9";
    struct Case {
        std::string typed;
        std::string stored;  // empty: refused, the panel stays and nothing is written
    };
    // Outer spaces are trimmed and long names are cut to the limit, while a name that is blank,
    // holds a control character or is not valid UTF-8 is refused outright. The last four rows are
    // a lead byte without its continuation, an overlong form, a sequence that ends early and an
    // encoded surrogate. The C2 85 row is well-formed UTF-8 but encodes a control character, so a
    // check for ASCII controls alone would let it through.
    const std::vector<Case> cases = {
        {"Ann", "Ann"},
        {"  Bo Rae  ", "Bo Rae"},
        {"", ""},
        {"    ", ""},
        {std::string(300, 'x'), cap},
        {accents + "\xC3\xA9\xC3\xA9", accents},
        {"Zo\xC3\xAB", "Zo\xC3\xAB"},
        {"A\nB", ""},
        {"Tab\there", ""},
        {"Next\xC2\x85line", ""},
        {"Bad\xC3(", ""},
        {"Over\xC0\xAFlong", ""},
        {"Cut\xE2\x82", ""},
        {"Half\xED\xA0\x80surrogate", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("typed \"" + c.typed + "\"");
        freshRun();
        // Stored values carry over into a fresh run, so a name accepted in one case would keep the
        // panel away in the next unless the profile were cleared.
        prefs().deleteAll();
        prefs().setInt("FirstTime", 1);
        open(kHub);
        ASSERT_TRUE(shown("Canvas/NamePanel"));
        // The text is set on the field directly, so newlines and broken bytes reach the name check
        // unchanged, whatever typing would have done with them.
        component<engine::InputField>("Canvas/NamePanel/Dialog/Entry").text = c.typed;
        clickOn("Canvas/NamePanel/Dialog/CloseButton");
        const bool kept = !c.stored.empty();
        EXPECT_EQ(prefs().getString("Name"), c.stored);
        EXPECT_EQ(prefs().getInt("savedFirstRun"), kept ? 1 : 0);
        EXPECT_EQ(shown("Canvas/NamePanel"), !kept);
        EXPECT_EQ(label("Canvas/Player/Name"), c.stored) << "the hub shows the name at once";
        // The hint has text only after a refusal, so an accepted name leaves it empty.
        EXPECT_EQ(label("Canvas/NamePanel/Dialog/Hint").empty(), kept);
    }
}

TEST_F(HubTest, ALaterStartKeepsTheNamePanelAwayOnlyOnceANameWasKept) {
    for (const bool named : {false, true}) {
        SCOPED_TRACE(named ? "named" : "not named");
        freshRun();
        prefs().deleteAll();
        prefs().setInt("FirstTime", 1);
        if (named) {
            prefs().setString("Name", "Ann");
            prefs().setInt("savedFirstRun", 1);
        }
        open(kHub);
        // The profile was cleared above, so the unnamed case has neither a name nor the flag.
        // Answering the consent question alone must therefore still bring the name panel back at
        // the next start.
        EXPECT_EQ(shown("Canvas/NamePanel"), !named);
        EXPECT_EQ(label("Canvas/Player/Name"), named ? "Ann" : "");
    }
}

TEST_F(HubTest, CurrencyAndNameLabelsFollowTheValueUpdateEventWhileShown) {
    openAnswered();
    prefs().setInt("gold", 12);
    prefs().setInt("money", 3400);
    prefs().setString("Name", "Ann");
    // Writing to the profile does not refresh a label. Code that changes gold, money or the name
    // has to raise the update event afterwards, or the hub goes on showing the old values.
    EXPECT_EQ(label("Canvas/CurrencyBar/Gold"), "0") << "nothing was announced yet";
    Data::RaiseOnUpdateValue();
    EXPECT_EQ(label("Canvas/CurrencyBar/Gold"), "12");
    EXPECT_EQ(label("Canvas/CurrencyBar/Money"), "3400");
    EXPECT_EQ(label("Canvas/Player/Name"), "Ann");

    // Hiding the parent bar is enough to stop the label listening. It misses the change from 12 to
    // 13 and reads the profile again when the bar returns, with no further event.
    object("Canvas/CurrencyBar").setActive(false);
    prefs().setInt("gold", 13);
    Data::RaiseOnUpdateValue();
    EXPECT_EQ(label("Canvas/CurrencyBar/Gold"), "12") << "a hidden label does not listen";
    object("Canvas/CurrencyBar").setActive(true);
    EXPECT_EQ(label("Canvas/CurrencyBar/Gold"), "13") << "and catches up when shown";

    // This label already shows gold, and isCash asks for money as well. The profile holds 13 gold
    // and 3400 money, so reading 13 shows which of the two writes comes last.
    auto& both = *object("Canvas/CurrencyBar/Gold").getComponent<UpdateValues>();
    both.isCash = true;
    both.CHangeValue();
    EXPECT_EQ(label("Canvas/CurrencyBar/Gold"), "13")
        << "with money and gold both asked for, gold is written last";
}

TEST_F(HubTest, TheProgressBarIsTheShareOfTwentyLevelsAtAnyCount) {
    struct Case {
        int completed;
        float fill;
    };
    // The fill is the completed count divided by 20 and held between 0 and 1: 1 gives 0.05, 10
    // gives 0.5, 25 stays at 1 and -4 stays at 0. INT_MAX checks that even the largest count ends
    // as a full bar.
    for (const Case& c : {Case{0, 0.0f}, Case{1, 0.05f}, Case{10, 0.5f}, Case{20, 1.0f}, Case{25, 1.0f},
                          Case{INT_MAX, 1.0f}, Case{-4, 0.0f}}) {
        SCOPED_TRACE(c.completed);
        freshRun();
        prefs().setInt("CompletedLevel", c.completed);
        openAnswered();
        EXPECT_NEAR(component<engine::Image>("Canvas/Player/Progress/Fill").fillAmount, c.fill, 1e-6f);
    }
}

// The volume follows the switch at once, and the other button takes the place of the one pressed.
TEST_F(HubTest, TheSoundButtonsSwitchTheVolumeAtOnce) {
    openAnswered();
    ASSERT_TRUE(shown("Canvas/SoundOnButton"));
    EXPECT_FALSE(shown("Canvas/SoundOffButton"));
    clickOn("Canvas/SoundOnButton");
    // PlayerState holds 1 for sound off and 0 for sound on. An unset key reads 0, which is why a
    // fresh profile opens at full volume.
    EXPECT_EQ(prefs().getInt("PlayerState"), 1);
    EXPECT_FLOAT_EQ(volume(), 0.0f);
    EXPECT_FALSE(shown("Canvas/SoundOnButton"));
    clickOn("Canvas/SoundOffButton");
    EXPECT_EQ(prefs().getInt("PlayerState"), 0);
    EXPECT_FLOAT_EQ(volume(), 1.0f);
    EXPECT_TRUE(shown("Canvas/SoundOnButton"));

    // The choice is stored before the new run begins, so the silence checked here comes from the
    // profile at start-up and not from a button press.
    prefs().setInt("PlayerState", 1);
    freshRun();
    open(kHub);
    EXPECT_FLOAT_EQ(volume(), 0.0f) << "a start with sound off opens silent";
    EXPECT_TRUE(shown("Canvas/SoundOffButton"));
}

TEST_F(HubTest, EscapeAsksBeforeQuittingAndEveryWayOutOfTheQuestionWorks) {
    openAnswered();
    key("Escape");
    ASSERT_TRUE(shown("Canvas/ExitDialog"));
    key("Escape");
    // The dialog is checked for absence only after 0.3 seconds, which leaves it time to close.
    engine.stepSeconds(0.3f);
    EXPECT_FALSE(shown("Canvas/ExitDialog")) << "Esc closes the question";
    EXPECT_FALSE(engine.quitRequested());

    clickOn("Canvas/ExitButton");
    ASSERT_TRUE(shown("Canvas/ExitDialog"));
    clickOn("Canvas/ExitDialog/Dialog/Choices/Second");
    engine.stepSeconds(0.3f);
    EXPECT_FALSE(shown("Canvas/ExitDialog"));
    EXPECT_FALSE(engine.quitRequested());

    // The yes answer has to come last, because the steps before it rely on no quit having been
    // requested yet.
    key("Escape");
    clickOn("Canvas/ExitDialog/Dialog/Choices/First");
    EXPECT_TRUE(engine.quitRequested());
}

// Each button either opens its scene behind the loading overlay or, for a screen not in the build order,
// says so and leaves the hub as it is: never an overlay over a hub that stays.
TEST_F(HubTest, EveryScreenButtonOpensItsSceneOrSaysItIsNotThereYet) {
    struct Case {
        const char* button;
        const char* scene;
    };
    const std::vector<Case> cases = {{"Canvas/PlayButton", "3 - LevelSelect"},
                                     {"Canvas/ShowroomButton", "5 - GunSelection"},
                                     {"Canvas/SquadButton", "8 - SquadSelection"},
                                     {"Canvas/InventoryButton", "6 - Inventry"},
                                     {"Canvas/ShopButton", "7 - Shop"}};
    // Taken once before the loop, because each case replaces the engine's build order and the next
    // one must start from the shipped list.
    const auto shipped = engine.scenes().buildOrder();
    for (const Case& c : cases) {
        for (const bool built : {false, true}) {
            SCOPED_TRACE(std::string(c.button) + (built ? " built" : " not built"));
            freshRun();
            auto order = shipped;
            // The scene is removed even when it is about to be added, so the built case ends with
            // exactly one entry of that name. The added entry borrows the rooftop scene's file,
            // since only the name of the scene that opens is compared.
            std::erase_if(order, [&](const engine::SceneEntry& entry) { return entry.name == c.scene; });
            if (built) order.push_back({c.scene, "scenes/rooftop.json"});
            engine.scenes().setBuildOrder(order);
            openAnswered();
            clickOn(c.button);
            if (built) {
                engine.stepFrames(2);
                EXPECT_EQ(openScene(), c.scene);
                EXPECT_FALSE(rootShown("Loading")) << "the overlay went with the load";
                continue;
            }
            EXPECT_FALSE(engine.scenes().hasPending());
            EXPECT_FALSE(rootShown("Loading"));
            const MenuNotice& notice = component<MenuNotice>("Canvas/Notice");
            // The play button is the exception: with level selection missing it stays on the hub
            // without a notice. The test of the first episode below relies on the same behaviour.
            if (std::string(c.button) == "Canvas/PlayButton") {
                EXPECT_FALSE(notice.showing()) << "the level selection is no screen to come";
                continue;
            }
            EXPECT_TRUE(notice.showing());
            EXPECT_EQ(label("Canvas/Notice/Box/Body"), MainMenu::comingText(c.scene));
            // The wait outlasts the notice, and the exit click after it shows that no leftover
            // overlay or notice is taking the presses.
            engine.stepSeconds(3.1f);
            EXPECT_FALSE(notice.showing()) << "the notice goes by itself";
            clickOn("Canvas/ExitButton");
            EXPECT_TRUE(shown("Canvas/ExitDialog")) << "the hub still answers";
        }
    }
}

// Each screen brings its own click player and rewarded-video state; going back and forth keeps one of each.
TEST_F(HubTest, ScreensVisitedInTurnKeepOneOfEachObjectThatLastsTheRun) {
    openAnswered();
    // The rooftop and the hub are each opened again, so a second copy of either object would be
    // left among the roots if an arriving scene did not give way to the one already there. The
    // count must be exactly 1, so losing the object fails too.
    for (const char* scene : {"Kill 2 Gangster On RoofTop", kHub, "Kill 2 Gangster On RoofTop", kHub})
        open(scene);
    for (const char* lasting : {"ButtonSFX", "Data"}) {
        int copies = 0;
        for (engine::GameObject* root : engine.roots()) copies += root->name() == lasting ? 1 : 0;
        EXPECT_EQ(copies, 1) << lasting;
    }
}

TEST_F(HubTest, PlayChoosesTheFirstEpisodeAndShowsItsObjective) {
    auto order = engine.scenes().buildOrder();
    // Without the level selection, the play button leaves the hub open, so the menu and its
    // objective text can still be examined after the click.
    std::erase_if(order, [](const engine::SceneEntry& entry) { return entry.name == "3 - LevelSelect"; });
    engine.scenes().setBuildOrder(order);
    prefs().setInt("Episod", 3);
    openAnswered();
    clickOn("Canvas/PlayButton");
    // The fallback of -1 separates a stored 0 from a key that was never written.
    EXPECT_EQ(prefs().getInt("Episod", -1), 0);
    MainMenu& menu = component<MainMenu>("Menu");
    for (const int outside : {-1, 1, 1000}) {
        // The episode is set to 3 before each call, so the 0 read afterwards must have been
        // written by SetObjective itself. An index outside the texts therefore still selects
        // episode 0 and leaves the first text in place.
        prefs().setInt("Episod", 3);
        menu.SetObjective(outside);
        EXPECT_EQ(prefs().getInt("Episod", -1), 0) << outside;
        EXPECT_EQ(label("Canvas/Objective"), menu.MissionDisply.at(0))
            << "an index outside the texts changes none";
    }
}

}  // namespace
