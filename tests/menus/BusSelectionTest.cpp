/*
 * Drives the gun showroom through its drawn controls and compares what is shown with what the
 * profile stores. A test fills the profile, opens the scene, browses to a gun, then buys, equips
 * or upgrades it and reads back money, ownership, level and the visible buttons. The stored values
 * have to be in place before the scene opens, because the showroom corrects the equipped gun and
 * gives the first one as it starts. Operations are also called directly where their button is
 * hidden, so that the rules are shown to hold in BusSelection itself and not just in the layout.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "MenuFixture.h"
#include "menus/BusSelection.h"
#include "menus/RotateObject.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/PrefStore.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "profile/Data.h"
#include "support/FailingPrefStore.h"

namespace {

using testsupport::FailingKeyStore;

const char* const kShowroom = "5 - GunSelection";
const char* const kActions = "Canvas/Actions/";

// The shipped showroom, pressed through the router; the table's first two guns cost 0 and 150.
class ShowroomTest : public MenuFixture {
protected:
    void store(std::initializer_list<std::pair<const char*, int>> values) {
        for (const auto& [key, value] : values) prefs().setInt(key, value);
    }
    int stored(const std::string& key) { return prefs().getInt(key); }

    BusSelection& showroom() { return component<BusSelection>("GunSelection"); }
    void openShowroom() { open(kShowroom); }
    // The extra frame lets the showroom refresh its labels and buttons before a test reads them.
    void press(const std::string& control) {
        clickOn(control);
        engine.stepFrames(1);
    }
    void showGun(int gun) {
        // Six presses are enough to go once round the six guns, so the loop ends even if the
        // wanted gun never comes up. The ASSERT then reports the miss, but it leaves only this
        // helper.
        for (int presses = 0; presses < 6 && showroom().activeObjectIdx != gun; ++presses)
            press("Canvas/View/Next");
        ASSERT_EQ(showroom().activeObjectIdx, gun);
    }
    bool action(const char* name) { return shown(std::string(kActions) + name); }
    // A hidden button is still reached by a binding that calls its operation.
    void pressOrCall(const char* button, void (BusSelection::*operation)()) {
        // Whichever way is taken, the operation runs, so a row about a locked or already owned gun
        // tests the refusal and does not merely find the button missing.
        if (action(button))
            press(std::string(kActions) + button);
        else
            (showroom().*operation)();
    }
    std::string label(const std::string& path) { return component<engine::Text>(path).text; }
    // Reads the slider's number, while value reads the text beside it. The two are set apart in
    // the scene, so tests check both.
    float bar(const char* name) {
        return component<engine::Slider>(std::string("Canvas/Stats/") + name + "/Bar").value();
    }
    std::string value(const char* name) { return label(std::string("Canvas/Stats/") + name + "/Value"); }
};

enum class Act { None, Buy, Equip };

TEST_F(ShowroomTest, BuyingAndEquippingFollowTheProfileAndNeverGiveAGunAway) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, int>> profile;
        int gun;
        Act act;
        // Despite the name, 1 in a lock field means the gun is owned and 0 means it is still
        // locked. The fields hold the stored values expected after the act.
        int money, lock0, lock1, lock2, currentGun;
        // Which of the action buttons are visible for the gun on show, then the lock picture and
        // the panel for too little money.
        bool buy, equip, equipped, upgrade, lock, noCash;
        // For a locked gun this is its own price; once it is owned, the same label gives the price
        // of the next upgrade, 500.
        const char* price;
    };
    // With 150 money the second gun is bought and 0 is left, while 149 changes nothing and opens
    // the panel. Buying does not equip: CurrentGun stays 0 until Equip is used. The first gun is
    // given only to a player who owns none, so the row that owns just the third keeps GunsLock0 at
    // 0. An equipped gun that is not owned, or lies outside the table as 99 does, falls back to 0
    // without being given.
    const Case cases[] = {
        {"a fresh profile is given the first gun",
         {},
         0,
         Act::None,
         0,
         1,
         0,
         0,
         0,
         false,
         false,
         true,
         true,
         false,
         false,
         "500"},
        {"a locked gun shows its price",
         {},
         1,
         Act::None,
         0,
         1,
         0,
         0,
         0,
         true,
         false,
         false,
         false,
         true,
         false,
         "150"},
        {"money exactly the price buys it, unequipped",
         {{"money", 150}},
         1,
         Act::Buy,
         0,
         1,
         1,
         0,
         0,
         false,
         true,
         false,
         true,
         false,
         false,
         "500"},
        {"one short opens the panel and changes nothing",
         {{"money", 149}},
         1,
         Act::Buy,
         149,
         1,
         0,
         0,
         0,
         true,
         false,
         false,
         false,
         true,
         true,
         "150"},
        {"an owned gun is not bought again",
         {{"money", 900}, {"GunsLock0", 1}, {"GunsLock1", 1}},
         1,
         Act::Buy,
         900,
         1,
         1,
         0,
         0,
         false,
         true,
         false,
         true,
         false,
         false,
         "500"},
        {"an owned gun is equipped",
         {{"GunsLock0", 1}, {"GunsLock1", 1}},
         1,
         Act::Equip,
         0,
         1,
         1,
         0,
         1,
         false,
         false,
         true,
         true,
         false,
         false,
         "500"},
        {"a locked gun cannot be equipped",
         {{"money", 5000}},
         2,
         Act::Equip,
         5000,
         1,
         0,
         0,
         0,
         true,
         false,
         false,
         false,
         true,
         false,
         "1200"},
        {"an unowned equipped gun falls back and is not given",
         {{"GunsLock0", 1}, {"CurrentGun", 2}},
         2,
         Act::None,
         0,
         1,
         0,
         0,
         0,
         true,
         false,
         false,
         false,
         true,
         false,
         "1200"},
        {"an equipped gun outside the table falls back to the first",
         {{"GunsLock0", 1}, {"CurrentGun", 99}},
         0,
         Act::None,
         0,
         1,
         0,
         0,
         0,
         false,
         false,
         true,
         true,
         false,
         false,
         "500"},
        {"a player owning another gun is not given the first",
         {{"GunsLock2", 1}, {"CurrentGun", 2}},
         2,
         Act::None,
         0,
         0,
         0,
         1,
         2,
         false,
         false,
         true,
         true,
         false,
         false,
         "500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshRun();
        // The rows must not see each other's purchases, and the first one needs a profile with no
        // keys in it.
        prefs().deleteAll();
        for (const auto& [key, value] : c.profile) prefs().setInt(key, value);
        openShowroom();
        showGun(c.gun);
        if (c.act == Act::Buy) pressOrCall("Buy", &BusSelection::BuyButton);
        if (c.act == Act::Equip) pressOrCall("Equip", &BusSelection::GunEquiped);
        // A direct call steps no frame of its own, unlike press, so one is stepped here before the
        // buttons and labels are read.
        engine.stepFrames(1);
        EXPECT_EQ(stored("money"), c.money);
        EXPECT_EQ(stored("GunsLock0"), c.lock0);
        EXPECT_EQ(stored("GunsLock1"), c.lock1);
        EXPECT_EQ(stored("GunsLock2"), c.lock2);
        EXPECT_EQ(stored("CurrentGun"), c.currentGun);
        EXPECT_EQ(action("Buy"), c.buy);
        EXPECT_EQ(action("Equip"), c.equip);
        EXPECT_EQ(action("Equipped"), c.equipped);
        EXPECT_EQ(action("Upgrade"), c.upgrade);
        EXPECT_EQ(shown("Canvas/View/Lock"), c.lock);
        EXPECT_EQ(shown("Canvas/NoCash"), c.noCash);
        EXPECT_EQ(label("Canvas/Actions/Price/Amount"), c.price);
        if (c.noCash) {
            EXPECT_EQ(label("Canvas/NoCash/Dialog/Needed"), c.price);
        }
        EXPECT_EQ(label("Canvas/Stats/GunName"), showroom().guns[static_cast<std::size_t>(c.gun)].Name);
    }
}

TEST_F(ShowroomTest, TheTabsCheckNeverOffersEquipForALockedGun) {
    openShowroom();
    for (const char* tab : {"Canvas/Tabs/Gun1", "Canvas/Tabs/Gun2", "Canvas/Tabs/Gun3"}) {
        SCOPED_TRACE(tab);
        press(tab);
        // On a fresh profile only the first gun is owned, so the first tab covers the owned case
        // and the other two the locked one.
        const bool have = showroom().owned(showroom().activeObjectIdx);
        EXPECT_EQ(action("Equip") || action("Equipped"), have);
        EXPECT_EQ(action("Buy"), !have);
        EXPECT_EQ(action("Upgrade"), have);
    }
    // Looking at the locked guns through their tabs must not have made either of them owned.
    EXPECT_EQ(stored("GunsLock1") + stored("GunsLock2"), 0);
}

TEST_F(ShowroomTest, UpgradesArePaidOnlyWhenTheyRaiseAnOwnedGunsBars) {
    struct Case {
        const char* what;
        int gun, money, level;
        bool owned;
        int moneyAfter, levelAfter;
        bool noCash;
        const char* price;
    };
    const Case cases[] = {
        {"exactly the price", 0, 500, 0, true, 0, 1, false, "500"},
        {"one short", 0, 499, 0, true, 499, 0, true, "500"},
        {"fully upgraded", 0, 1000, GunTable::kMaxUpgrade, true, 1000, GunTable::kMaxUpgrade, false, "-"},
        {"not owned", 1, 1000, 0, false, 1000, 0, false, "150"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshRun();
        prefs().deleteAll();
        const std::string level = "GunUpgrade" + std::to_string(c.gun);
        // The first gun is stored as owned in each row, so the row about an unowned gun has a
        // player who already has one and is given nothing on opening.
        store({{"money", c.money}, {"GunsLock0", 1}});
        prefs().setInt(level, c.level);
        if (c.owned) prefs().setInt("GunsLock" + std::to_string(c.gun), 1);
        openShowroom();
        showGun(c.gun);
        const bool pressable = component<engine::Button>(std::string(kActions) + "Upgrade").interactable;
        // Money plays no part in this: with 499 the button can still be pressed, and the press
        // opens the panel that names the missing sum. Only a locked gun or a full level switches
        // it off.
        EXPECT_EQ(pressable, c.owned && c.level < GunTable::kMaxUpgrade)
            << "Upgrade is pressable while it pays";
        int updates = 0;
        const int token = Data::SubscribeOnUpdateValue([&updates] { ++updates; });
        // Called directly because the button is not available for a locked or fully upgraded gun,
        // and the operation has to refuse both by itself.
        showroom().Upgrades();
        engine.stepFrames(1);
        // The callback holds a reference to updates, which ends with this pass of the loop, so it
        // must be removed before the next row.
        Data::UnsubscribeOnUpdateValue(token);
        EXPECT_EQ(stored("money"), c.moneyAfter);
        EXPECT_EQ(stored(level), c.levelAfter);
        EXPECT_EQ(shown("Canvas/NoCash"), c.noCash);
        if (c.noCash) {
            EXPECT_EQ(label("Canvas/NoCash/Dialog/Needed"), "500");
        }
        EXPECT_EQ(label("Canvas/Actions/Price/Amount"), c.price);
        // A refused upgrade must send no update, and a paid one sends a single update although it
        // changes both money and level.
        EXPECT_EQ(updates, c.moneyAfter != c.money ? 1 : 0) << "labels hear of a paid upgrade once";
    }
}

TEST_F(ShowroomTest, AnUpgradeRaisesFourBarsAndTheyStayRaisedAfterBrowsing) {
    store({{"money", 1000}});
    openShowroom();
    const GunEntry& row = *showroom().table->entry(0);
    // At level 0 the bars show the table's own numbers, which makes this the starting point for
    // the raised values below.
    EXPECT_EQ(bar("Damage"), static_cast<float>(row.Damage));
    EXPECT_EQ(value("Damage"), std::to_string(row.Damage));
    EXPECT_EQ(label("Canvas/Actions/Level"), "Upgrade 0 of 5");
    press("Canvas/Actions/Upgrade");
    const GunStats raised = row.statsAt(1);
    // The first pass reads the bars straight after the upgrade. Browsing on and back at its end
    // makes the second pass read them as rebuilt from the stored level.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "after the upgrade" : "after browsing away and back");
        EXPECT_FLOAT_EQ(bar("Damage"), raised.Damage);
        EXPECT_FLOAT_EQ(bar("Range"), raised.Rang);
        EXPECT_FLOAT_EQ(bar("MagSize"), raised.MagSize);
        EXPECT_FLOAT_EQ(bar("FireRate"), raised.FireRate);
        // Stability is the one bar that an upgrade leaves at the table's value.
        EXPECT_FLOAT_EQ(bar("Stability"), static_cast<float>(row.Stability));
        // The text keeps one decimal for a raised value, so a table value of 20 would read 20.3.
        // At level 0 it is the plain whole number.
        EXPECT_EQ(value("Damage"), std::to_string(row.Damage) + ".3");
        EXPECT_EQ(label("Canvas/Actions/Level"), "Upgrade 1 of 5");
        press("Canvas/View/Next");
        press("Canvas/View/Previous");
    }
    EXPECT_EQ(stored("money"), 500);
    EXPECT_EQ(stored("GunUpgrade0"), 1);
}

TEST_F(ShowroomTest, BrowsingWrapsShowsOneModelAndIgnoresGunsOutsideTheTable) {
    openShowroom();
    BusSelection& room = showroom();
    ASSERT_EQ(room.count(), 6);
    // Counts the models that are really visible, parents included, so a model left on behind the
    // chosen one shows up as 2.
    auto shownModels = [&] {
        int on = 0;
        for (const Guns& gun : room.guns) on += gun.m_Gun->activeInHierarchy() ? 1 : 0;
        return on;
    };
    // The turner has to be pointed at the model on show each time the gun changes, or dragging
    // would turn one that is hidden.
    const RotateObject& turner = component<RotateObject>("Canvas/View");
    EXPECT_EQ(room.activeObjectIdx, 0) << "the showroom opens on the first gun";
    EXPECT_TRUE(room.showroomCamera->CanRotate()) << "the view's camera circles the stand";
    press("Canvas/View/Previous");
    EXPECT_EQ(room.activeObjectIdx, 5) << "back from the first wraps to the last";
    press("Canvas/View/Next");
    EXPECT_EQ(room.activeObjectIdx, 0) << "on from the last wraps to the first";
    // A set drops repeated names, so it is as large as the gun list only if no two guns share a
    // model name.
    std::set<std::string> models;
    for (const Guns& gun : room.guns) models.insert(gun.m_Gun->name());
    EXPECT_EQ(models.size(), room.guns.size()) << "every gun stands as a model of its own";
    for (int gun = 0; gun < room.count(); ++gun) {
        room.GunClick(gun);
        EXPECT_EQ(shownModels(), 1);
        EXPECT_TRUE(room.guns[static_cast<std::size_t>(gun)].m_Gun->activeInHierarchy());
        EXPECT_EQ(turner.whatToRotate.get(), room.guns[static_cast<std::size_t>(gun)].m_Gun.get());
    }
    // One below the first, one past the last and one far outside: both ways of choosing a gun must
    // ignore them and leave the sixth on show from the loop above.
    for (const int outside : {-1, 6, 1000}) {
        room.LeftFun(outside);
        room.GunClick(outside);
    }
    EXPECT_EQ(room.activeObjectIdx, 5);
    // The static CurrentGun follows the gun being looked at. The stored key of the same name is
    // the equipped gun and does not change by browsing.
    EXPECT_EQ(BusSelection::CurrentGun, 5);
    EXPECT_EQ(shownModels(), 1);
}

TEST_F(ShowroomTest, PrivacyShopAndBackEachDoTheirsAndPlayNoClick) {
    openShowroom();
    engine::AudioSystem& audio = engine.service<engine::AudioSystem>();
    // Sounds from opening the scene are dropped, so the count at the end covers only the presses
    // below.
    audio.clearEvents();
    press("Canvas/PrivacyButton");
    EXPECT_TRUE(engine.log().contains("Open URL: http")) << "the privacy address opens in the browser";
    EXPECT_EQ(openScene(), kShowroom);
    press("Canvas/Actions/Shop");
    EXPECT_EQ(openScene(), "7 - Shop");
    // The shop button has left the showroom, so it is opened again before its Back button can be
    // pressed.
    openShowroom();
    clickOn("Canvas/BackButton");
    EXPECT_EQ(openScene(), kHub);
    EXPECT_EQ(audio.playCount("click"), 0);
}

TEST_F(ShowroomTest, APurchaseOrUpgradeLandsWholeOrNotAtAll) {
    struct Case {
        const char* failing;
        bool upgrade;
    };
    // Each change makes two writes, the money and either the ownership or the level. Failing each
    // in turn shows that neither can land without the other.
    for (const Case c :
         {Case{"money", false}, Case{"GunsLock1", false}, Case{"money", true}, Case{"GunUpgrade1", true}}) {
        SCOPED_TRACE(std::string(c.upgrade ? "upgrade, " : "purchase, ") + "failing write: " + c.failing);
        freshRun();
        auto failing = std::make_unique<FailingKeyStore>();
        // The store moves into the engine below, and this reference is how the test still arms it
        // and reads it afterwards.
        FailingKeyStore& kept = *failing;
        kept.setInt("money", 2000);
        kept.setInt("GunsLock0", 1);
        // Without ownership the upgrade would be refused before it wrote anything, and no failure
        // would be met.
        if (c.upgrade) kept.setInt("GunsLock1", 1);
        engine.setPrefs(std::move(failing));
        openShowroom();
        showGun(1);
        // Armed only once the gun is on show, because opening the showroom may write to the
        // profile too.
        kept.failWritesOf(c.failing);
        EXPECT_THROW(c.upgrade ? showroom().Upgrades() : showroom().BuyButton(), engine::PrefStoreError);
        // The 2000 would cover either price, 150 for the gun or 500 for the upgrade, so an
        // unchanged sum comes from the failed write and not from a lack of money.
        EXPECT_EQ(kept.getInt("money"), 2000);
        EXPECT_EQ(kept.getInt("GunsLock1"), c.upgrade ? 1 : 0);
        EXPECT_EQ(kept.getInt("GunUpgrade1"), 0);
    }
}

}  // namespace
