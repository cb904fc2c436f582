/*
 * Opens the inventory scene on prepared profiles and compares its six gun slots with what the
 * profile says is owned and equipped. Each case writes the lock values and the current gun first,
 * because the screen works out its slots on opening and may correct the stored gun as it does so.
 * A second test checks that a locked slot ignores a press and that the links lead to their scenes
 * where those are in the build order.
 */
#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <string>
#include <utility>

#include "menus/InventryController.h"
#include "menus/LoadingScreen.h"
#include "menus/MenuFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

const char* const kInventry = "6 - Inventry";

// The shipped inventory, opened through the build order on the profile a test leaves.
class InventoryTest : public MenuFixture {
protected:
    void store(std::initializer_list<std::pair<std::string, int>> values) {
        for (const auto& [key, value] : values) prefs().setInt(key, value);
    }
    // Slots count from 0 in the tests and the profile keys but from 1 in the scene, so slot(0)
    // names Slot1.
    static std::string slot(int i) { return "Canvas/Slots/Slot" + std::to_string(i + 1); }
    std::string picture(int i) { return component<engine::Image>(slot(i) + "/Picture").sprite.str(); }
    bool pressable(int i) { return component<engine::Button>(slot(i) + "/Picture").interactable; }
    // 'E' equipped badge, 'R' ready to equip, '-' neither.
    char marker(int i) {
        const bool equipped = shown(slot(i) + "/Equipped");
        const bool ready = shown(slot(i) + "/Equip");
        // Both badges at once is a state no case expects, so this character makes the comparison
        // fail instead of hiding one badge behind the other.
        if (equipped && ready) return '!';
        return equipped ? 'E' : ready ? 'R' : '-';
    }
};

TEST_F(InventoryTest, EachSlotShowsItsGunOwnedEquippedOrLockedAsTheProfileSays) {
    const std::array<const char*, 6> pictures = {"gun_falcon_s1", "gun_marten_308", "gun_viper_lr",
                                                 "gun_wraith_sd", "gun_hawk_m2",    "gun_bastion_50"};
    struct Case {
        const char* what;
        const char* owned;  // "GunsLock" + i for each slot: '1' owned, '0' not, 'x' a stray value
        int currentGun;
        const char* markers;  // after the visit: 'E' equipped, 'R' ready to equip, '-' locked
    };
    // In "101000" with gun 3 current, slot 3 is locked, so the first owned gun, 0, is equipped and
    // gun 2 is left ready. Gun 99 lies outside the six slots and also ends as gun 0.
    const Case cases[] = {
        {"a fresh profile is given the first gun", "000000", 0, "E-----"},
        {"the first gun given", "100000", 0, "E-----"},
        {"gun 2 bought, not equipped", "101000", 0, "E-R---"},
        {"gun 2 equipped", "101000", 2, "R-E---"},
        {"the equipped gun not owned gives way to the first gun owned", "101000", 3, "E-R---"},
        {"a current gun outside the table plays gun 0", "110000", 99, "ER----"},
        {"a stray lock value is not ownership", "1x0001", 5, "R----E"},
        {"every gun owned", "111111", 4, "RRRRER"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prefs().deleteAll();
        for (int i = 0; i < 6; ++i) {
            const char at = c.owned[i];
            // The stray value is stored as 2. Only exactly 1 counts as owned, so a test for any
            // non-zero value would wrongly unlock that slot.
            store({{"GunsLock" + std::to_string(i), at == '1' ? 1 : at == 'x' ? 2 : 0}});
        }
        store({{"CurrentGun", c.currentGun}});
        open(kInventry);
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE("slot " + std::to_string(i));
            // Ownership is read from the expected markers and not from the stored locks, because a
            // fresh profile stores no owned gun and still ends with gun 0 unlocked.
            const bool owned = c.markers[i] != '-';
            EXPECT_EQ(picture(i), owned ? pictures[static_cast<std::size_t>(i)] : "gun_locked");
            EXPECT_EQ(pressable(i), owned);
            EXPECT_EQ(marker(i), c.markers[i]);
            EXPECT_TRUE(shown(slot(i)));
        }
        // The position of 'E' is the gun number the profile must hold after the visit: "R-E---"
        // gives 2, and "E-R---" gives 0 even though 3 was stored.
        EXPECT_EQ(prefs().getInt("CurrentGun"), static_cast<int>(std::string(c.markers).find('E')))
            << "the equipped gun is one the player owns, and the profile says so";
        EXPECT_EQ(component<engine::Text>(slot(5) + "/Name").text, "Bastion 50")
            << "names come from the table";
    }
}

TEST_F(InventoryTest, ALockedSlotTakesNoPressAndTheLinksLeaveForTheirScreens) {
    store({{"GunsLock0", 1}, {"gold", 7}, {"money", 1250}});
    open(kInventry);
    EXPECT_EQ(component<engine::Text>("Canvas/CurrencyBar/Gold").text, "7");
    EXPECT_EQ(component<engine::Text>("Canvas/CurrencyBar/Money").text, "1250");
    const auto at = testsupport::drawnCentre(engine, object(slot(1) + "/Picture"), {1280.0f, 720.0f});
    ASSERT_TRUE(at.has_value());
    frame([&](engine::InputRouter& in) { in.mouseMotion({}, *at); });
    frame([&](engine::InputRouter& in) { in.mouseButton(engine::MouseButton::Left, true, *at); });
    // Checked while the mouse button is still down, since after the release an ordinary button
    // would read as not pressed too.
    EXPECT_FALSE(component<engine::Button>(slot(1) + "/Picture").pressed);
    frame([&](engine::InputRouter& in) { in.mouseButton(engine::MouseButton::Left, false, *at); });

    struct Case {
        const char* button;  // empty for the Escape key
        const char* scene;   // the screen it opens; the inventory stays while that is not built
    };
    const Case cases[] = {
        {"Canvas/BackButton", kHub},
        {"", kHub},
        {"Canvas/ShopButton", "7 - Shop"},
        {"Canvas/GunsButton", "5 - GunSelection"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(*c.button ? c.button : "Escape");
        // The inventory is opened again for each case because the one before may have left it for
        // another scene.
        open(kInventry);
        if (*c.button)
            clickOn(c.button);
        else
            key("Escape");
        engine.stepFrames(3);
        // The expected scene follows the build order, so the case holds whether or not the target
        // is built: a link either opens its scene or leaves the inventory in place.
        const bool built = engine.scenes().indexOf(c.scene) >= 0;
        EXPECT_EQ(openScene(), built ? c.scene : kInventry);
        if (!built) EXPECT_FALSE(shown("Loading")) << "a refused load leaves no overlay";
    }
}

}  // namespace
