/*
 * Runs the level selection scene headless on a profile written by the test and checks what the
 * screen shows, stores and starts. A test builds a Screen, writes preferences, then opens the
 * scene. That first frame reads the profile, brings the chosen level into range and may pay a
 * skull reward, so values meant for it must be stored earlier. Later steps call the component's
 * handlers directly instead of clicking. Results are read back from the scene objects, the
 * preference store, the pending scene request and the GameManager singleton. Table rows build a
 * fresh Screen, so one row's store cannot reach the next.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "menus/LevelSelect.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/PrefStore.h"
#include "platform/core/SceneLoader.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/ui/ScrollView.h"
#include "profile/Data.h"
#include "profile/GameManager.h"
#include "support/FailingPrefStore.h"
#include "support/GameFixture.h"

namespace {

using testsupport::FailingKeyStore;

// The largest int, used as a counter in one row: adding one to it would overflow, so that row
// shows that the screen limits a counter before it calculates with it.
constexpr int kMax = std::numeric_limits<int>::max();
const char* const kList = "Canvas/Missions/List/Episode1/Level";

// The shipped level selection on a fresh launch, its first frame run on the profile a test leaves.
class Screen {
public:
    // The store goes in after the headless set-up, so the scene opened later reads and writes this
    // one. Ownership moves to the engine; a test that wants to watch its store afterwards has to
    // keep a reference to it.
    explicit Screen(std::unique_ptr<engine::PrefStore> store = std::make_unique<engine::MemoryPrefStore>()) {
        testsupport::prepareHeadlessGame(engine);
        engine.setPrefs(std::move(store));
    }

    // `change` runs once the screen is built and before its first frame.
    void open(const std::function<void(LevelSelect&)>& change = nullptr) {
        // Loading builds the objects, and the single step at the end gives them their first frame.
        // Fields changed in between, such as Locked or isCash, are therefore in place when the
        // screen first reads them.
        engine.loader().loadScene("scenes/levelselect.json");
        select = object("LevelSelect").getComponent<LevelSelect>();
        if (change) change(*select);
        engine.stepFrames(1);
    }

    // Writes straight to the store and needs no open scene. Called before open() it shapes the
    // first frame; called afterwards it changes the profile under a screen that is already
    // running.
    void store(std::initializer_list<std::pair<const char*, int>> values) {
        for (const auto& [key, value] : values) engine.prefs().setInt(key, value);
    }
    int stored(const std::string& key) { return engine.prefs().getInt(key); }

    engine::GameObject& object(const std::string& path) { return testsupport::objectAt(engine, path); }
    // Parents count too: an object that is switched on under a panel that is off is not shown.
    bool shown(const std::string& path) { return object(path).activeInHierarchy(); }
    template <class T>
    T& component(const std::string& path) {
        return testsupport::componentAt<T>(engine, path);
    }

    // Tests count levels from 0 while the scene names them from 1, so level(0) is
    // ".../Episode1/Level1".
    static std::string level(int k) { return kList + std::to_string(k + 1); }
    // Shares its name with the open() that loads the scene. This one takes a level index and tells
    // whether that level's button can be pressed.
    bool open(int k) { return component<engine::Button>(level(k)).interactable; }
    // How many of a level's three star images are on.
    int stars(int k) {
        int on = 0;
        for (const char* star : {"/Star1", "/Star2", "/Star3"})
            on += component<engine::Image>(level(k) + star).enabled() ? 1 : 0;
        return on;
    }
    std::string label(const std::string& path) { return component<engine::Text>(path).text; }
    bool checked(const char* slot) { return shown(std::string("Canvas/Skulls/") + slot + "/Check"); }

    engine::Engine engine;
    LevelSelect* select = nullptr;
};

TEST(LevelSelect, TheFirstFrameShowsProgressLocksStarsAndClaimsOneRewardAtMost) {
    // The fields up to `flags` are the profile and setting before the first frame; those from
    // `open` on are what must be seen or stored after it.
    struct Case {
        const char* what;
        bool locked;
        int completed, storedLevel, skulls;
        std::array<int, 3> flags;
        std::array<bool, 3> open;
        std::array<int, 3> stars;
        // The list starts at 1 and moves 0.05 for each completed level, so three give 1 - 3 * 0.05
        // = 0.85, and it stops at 0. The bar is the skull count held between 0 and 7, the top
        // threshold of a three-level episode.
        float scroll, bar;
        const char* count;
        int claimed;  // the slot claimed this visit, -1 for none
        // What the claim adds to an empty purse: 1 gold for the first and third slots, 500 money
        // for the second.
        int gold, money;
        // The stored level once the first frame has moved it into the open range. With one level
        // completed a stored 2 becomes 1, a 3 past the end becomes 2, and -3 becomes 0.
        int levelAfter;
    };
    // While Locked is set, level k is open when k is at most the completed count: with 1
    // completed, levels 0 and 1 open and 2 stays shut. The thresholds here are 3, 5 and 7 skulls,
    // so 5 skulls with the first flag already set claim the second slot.
    const Case cases[] = {
        {"a fresh profile",
         true,
         0,
         0,
         0,
         {0, 0, 0},
         {true, false, false},
         {0, 0, 0},
         1.0f,
         0,
         "0",
         -1,
         0,
         0,
         0},
        {"the first level won",
         true,
         1,
         1,
         3,
         {0, 0, 0},
         {true, true, false},
         {3, 0, 0},
         0.95f,
         3,
         "3",
         0,
         1,
         0,
         1},
        {"two won, the first reward taken",
         true,
         2,
         2,
         5,
         {1, 0, 0},
         {true, true, true},
         {3, 2, 0},
         0.9f,
         5,
         "5",
         1,
         0,
         500,
         2},
        {"every level won, Next left the level past the end",
         true,
         3,
         3,
         7,
         {1, 1, 0},
         {true, true, true},
         {3, 2, 2},
         0.85f,
         7,
         "7",
         2,
         1,
         0,
         2},
        {"a stored level beyond what is open",
         true,
         1,
         2,
         3,
         {1, 0, 0},
         {true, true, false},
         {3, 0, 0},
         0.95f,
         3,
         "3",
         -1,
         0,
         0,
         1},
        {"unlocked, nothing done",
         false,
         0,
         2,
         0,
         {0, 0, 0},
         {true, true, true},
         {0, 0, 0},
         1.0f,
         0,
         "0",
         -1,
         0,
         0,
         2},
        {"counters at their limit",
         true,
         kMax,
         kMax,
         kMax,
         {1, 1, 1},
         {true, true, true},
         {3, 2, 2},
         0.0f,
         7,
         "7",
         -1,
         0,
         0,
         2},
        {"a damaged profile with negative values",
         true,
         -5,
         -3,
         -2,
         {0, 0, 0},
         {true, false, false},
         {0, 0, 0},
         1.0f,
         0,
         "0",
         -1,
         0,
         0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Screen s;
        // The star counts are the same in each row, even where the level was not completed. One
        // completed level must show 3, 0, 0 although 3, 2, 2 is stored, which proves that stars
        // wait for completion.
        s.store({{"CompletedLevel", c.completed},
                 {"0CurrentLevel", c.storedLevel},
                 {"SkullCounting0", c.skulls},
                 {"SkullCounting01", c.flags[0]},
                 {"SkullCounting02", c.flags[1]},
                 {"SkullCounting03", c.flags[2]},
                 {"LevelStar00", 3},
                 {"LevelStar01", 2},
                 {"LevelStar02", 2}});
        s.open([&](LevelSelect& screen) { screen.Locked = c.locked; });

        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(s.open(k), c.open[k]) << "level " << k;
            EXPECT_EQ(s.shown(Screen::level(k) + "/Lock"), !c.open[k]) << "level " << k;
            EXPECT_EQ(s.stars(k), c.stars[k]) << "level " << k;
        }
        EXPECT_FLOAT_EQ(s.component<engine::ScrollView>("Canvas/Missions").normalizedPosition().y, c.scroll);
        EXPECT_FLOAT_EQ(s.component<engine::Slider>("Canvas/Skulls/Bar").value(), c.bar);
        EXPECT_EQ(s.label("Canvas/Skulls/Count"), c.count);
        const char* slots[] = {"First", "Second", "Third"};
        for (int slot = 0; slot < 3; ++slot) {
            const bool claimedNow = slot == c.claimed;
            // Slots that are not claimed on this visit must keep the flag they came with, so a
            // claim that also touched a neighbour would fail here.
            EXPECT_EQ(s.stored("SkullCounting0" + std::to_string(slot + 1)), claimedNow ? 1 : c.flags[slot]);
            EXPECT_EQ(s.checked(slots[slot]), claimedNow || c.flags[slot] != 0) << slots[slot];
        }
        EXPECT_EQ(s.stored("gold"), c.gold);
        EXPECT_EQ(s.stored("money"), c.money);
        EXPECT_EQ(s.stored("0CurrentLevel"), c.levelAfter);
        EXPECT_TRUE(s.shown("Canvas/Objective")) << "the panel opens on the level chosen last";
        // The screen also writes the sizes of its table to the store: three episodes, with three
        // levels in the first and none in the second.
        EXPECT_EQ(s.stored("EpisodLength"), 3);
        EXPECT_EQ(s.stored("CurrentLevelLength0"), 3);
        EXPECT_EQ(s.stored("CurrentLevelLength1"), 0);
    }
}

TEST(LevelSelect, RewardsAskForSkullsTheEpisodesFirstCompletionsCanEarn) {
    // One level is the tightest case: the top threshold is 2 * 1 + 1 = 3, so a strictly rising
    // order from at least 1 leaves room for 1, 2, 3 and nothing else. Twenty levels give 41.
    for (int levels : {1, 3, 10, 20}) {
        const std::array<int, 3> t = LevelSelect::rewardThresholds(levels);
        EXPECT_EQ(t[2], 2 * levels + 1) << levels << " levels earn at most 3 + 2 per further level";
        EXPECT_LT(t[0], t[1]) << levels;
        EXPECT_LT(t[1], t[2]) << levels;
        EXPECT_GE(t[0], 1) << levels;
    }
    EXPECT_EQ(LevelSelect::rewardThresholds(3), (std::array<int, 3>{3, 5, 7}));
}

TEST(LevelSelect, ChoosingALevelShowsItsBadgeAndWritesItsPayForTheLevel) {
    struct Case {
        int level;
        bool paysCash;
        int rank, cash, gold;
        const char* badge;
    };
    // Pay grows with the rank, which is the level index plus one: 50 cash and 10 gold per rank, so
    // level 2 pays 150 and 30. The last row repeats it with cash switched off; the gold stays.
    const Case cases[] = {{0, true, 1, 50, 10, "Brown"},
                          {1, true, 2, 100, 20, "Sliver"},
                          {2, true, 3, 150, 30, "Golden"},
                          {2, false, 3, 0, 30, "Golden"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) +
                     (c.paysCash ? "" : " of an episode paying no money"));
        Screen s;
        // Three completed levels open the whole episode. The 999 is leftover pay from an earlier
        // choice: the row without cash must overwrite it with 0, not just skip the write.
        s.store({{"CompletedLevel", 3}, {"CurrentLevelMoney", 999}});
        s.open([&](LevelSelect& screen) { screen.episods[0].isCash = c.paysCash; });
        s.select->OnlevelClick(c.level);
        EXPECT_EQ(s.stored("0CurrentLevel"), c.level);
        EXPECT_EQ(s.stored("Rank"), c.rank);
        EXPECT_EQ(s.stored("CurrentLevelMoney"), c.cash) << "never the pay of a level chosen before";
        EXPECT_EQ(s.stored("CurrentLevelGold"), c.gold);
        for (const char* badge : {"Brown", "Sliver", "Golden"})
            EXPECT_EQ(s.shown(std::string("Canvas/Objective/Rank/") + badge), badge == std::string(c.badge))
                << badge;
        // The statement appears letter by letter, so the label is compared after ten seconds, when
        // the typing has ended.
        s.engine.stepSeconds(10.0f);
        EXPECT_EQ(s.label("Canvas/Objective/Statement"),
                  s.select->episods[0].levels[static_cast<std::size_t>(c.level)].missionStatment)
            << "typed out in full";
    }
}

TEST(LevelSelect, PlayStartsOnlyAnOpenLevelOfABuiltScene) {
    struct Case {
        const char* what;
        int completed, chosen;
        const char* scene;  // the chosen level's scene, or nullptr to keep the table's
        int pendingScene;   // build index, -1 for no load
        // The level's number inside its scene, not in the episode. The rooftop holds the first two
        // levels as 0 and 1, and the street starts again at 0 for episode level 2.
        int sceneLevel;
    };
    // Build indices are looked up by name in a throwaway engine, so the expectations follow the
    // build order if it changes.
    const int rooftop = Screen().engine.scenes().indexOf("Kill 2 Gangster On RoofTop");
    const int street = Screen().engine.scenes().indexOf("Save Woman Before Get Killed");
    const Case cases[] = {
        {"the first level", 0, 0, nullptr, rooftop, 0},
        {"the rooftop's second level", 1, 1, nullptr, rooftop, 1},
        {"the street", 2, 2, nullptr, street, 0},
        {"a locked level", 1, 2, nullptr, -1, 0},
        {"a level past the episode's end", 3, 7, nullptr, -1, 0},
        {"a scene missing from the build order", 0, 0, "Rooftop At Dawn", -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Screen s;
        s.store({{"CompletedLevel", c.completed}});
        s.open();
        if (c.scene) s.select->episods[0].levels[0].LevelSceneName = c.scene;
        // Stored after open() on purpose: the first frame would pull a locked or too large choice
        // back into range, and PlayLevel would never meet it.
        s.store({{"0CurrentLevel", c.chosen}});
        // A value no row expects from a load, so a refused start can be told from one that wrote
        // level 0.
        GameManager::Instance().CurrentLevel = 99;
        s.select->PlayLevel();
        const bool loads = c.pendingScene >= 0;
        EXPECT_EQ(s.engine.scenes().hasPending(), loads);
        if (loads) {
            EXPECT_EQ(s.engine.scenes().takePending(), c.pendingScene);
        }
        EXPECT_EQ(s.shown("Loading"), loads) << "the overlay only goes up for a load that happens";
        EXPECT_EQ(GameManager::Instance().SessionStatus, loads ? 1 : 0);
        EXPECT_EQ(GameManager::Instance().CurrentLevel, loads ? c.sceneLevel : 99);
    }
}

TEST(LevelSelect, AnEpisodeOutsideTheTableShowsNoLevelsAndStartsNothing) {
    Screen s;
    // The episode's own skull counter holds 9, yet the bar must stay at 0 because the table has no
    // such episode to take thresholds from.
    s.store({{"Episod", 7}, {"SkullCounting7", 9}});
    s.open();
    for (const char* panel : {"Episode1", "Episode2", "Episode3"})
        EXPECT_FALSE(s.shown(std::string("Canvas/Missions/List/") + panel)) << panel;
    EXPECT_FALSE(s.shown("Canvas/Objective"));
    EXPECT_FLOAT_EQ(s.component<engine::Slider>("Canvas/Skulls/Bar").value(), 0.0f);
    s.select->PlayLevel();
    EXPECT_FALSE(s.engine.scenes().hasPending());
}

TEST(LevelSelect, SoundButtonsSwitchTheSoundAtOnceAndQuitEndsTheGame) {
    Screen s;
    s.open();
    EXPECT_TRUE(s.shown("Canvas/Options/SoundOn"));
    EXPECT_FALSE(s.shown("Canvas/Options/SoundOff"));
    s.select->DisableSound();
    // PlayerState runs opposite to the volume: 1 is silence and 0 is sound.
    EXPECT_EQ(s.stored("PlayerState"), 1);
    EXPECT_FLOAT_EQ(s.engine.service<engine::AudioSystem>().volume(), 0.0f);
    EXPECT_TRUE(s.shown("Canvas/Options/SoundOff")) << "the button that switches it back shows";
    EXPECT_FALSE(s.shown("Canvas/Options/SoundOn"));
    s.select->EnableSound();
    EXPECT_EQ(s.stored("PlayerState"), 0);
    EXPECT_FLOAT_EQ(s.engine.service<engine::AudioSystem>().volume(), 1.0f);
    EXPECT_TRUE(s.shown("Canvas/Options/SoundOn"));

    EXPECT_FALSE(s.engine.quitRequested());
    s.select->GameQuit();
    EXPECT_TRUE(s.engine.quitRequested());
}

TEST(LevelSelect, ASkullRewardIsClaimedAndPaidTogetherOrNotAtAll) {
    for (const char* failing : {"SkullCounting01", "gold", ""}) {
        SCOPED_TRACE(std::string("failing write: ") + failing);
        auto failingStore = std::make_unique<FailingKeyStore>("");
        FailingKeyStore& kept = *failingStore;
        // The profile is seeded before the failing key is armed, because the seed itself writes
        // "gold". One completed level and 3 skulls reach the first threshold, whose reward takes
        // the gold from 4 to 5.
        for (const auto& [key, value] : {std::pair{"CompletedLevel", 1}, {"SkullCounting0", 3}, {"gold", 4}})
            kept.setInt(key, value);
        kept.failWritesOf(failing);
        Screen s(std::move(failingStore));
        int updates = 0;
        Data::SubscribeOnUpdateValue([&updates] { ++updates; });
        const bool fails = *failing != '\0';
        if (fails)
            EXPECT_THROW(s.open(), engine::PrefStoreError);
        else
            s.open();
        // When either write fails, both values must read as before: a flag without its gold would
        // lose the reward, and gold without its flag would let it be paid again.
        EXPECT_EQ(kept.getInt("SkullCounting01"), fails ? 0 : 1);
        EXPECT_EQ(kept.getInt("gold"), fails ? 4 : 5);
        EXPECT_EQ(updates, fails ? 0 : 1) << "labels hear of a payout once it is stored";
    }
}

}  // namespace
