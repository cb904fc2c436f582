#include <gtest/gtest.h>

#include "menus/MenuFixture.h"
#include "platform/packages/AdService.h"

namespace {

class ShopEndToEndTest : public MenuFixture {};

// From the hub into the shop and the inventory by clicks, as a player with a little gold finds them: a gold
// offer's house video watched to its end counts one of its two, a money pack is bought for gold (Esc closes
// its message, the shop stays), a gold pack says it is not for sale, and the inventory shows the starting gun
// before the way back to the hub.
TEST_F(ShopEndToEndTest, TheShopAndTheInventoryPlayedByClicks) {
    prefs().setInt("FirstTime", 1);
    prefs().setInt("savedFirstRun", 1);
    prefs().setString("Name", "Ann");
    prefs().setInt("gold", 30);
    prefs().setInt("GunsLock0", 1);
    open(kHub);
    playScript(R"(wait 0.5
click Canvas/ShopButton
wait 1
expect-text Canvas/Top/Name Ann
expect-text Canvas/Offers/Gold1/Progress 0 / 2
click Canvas/Offers/Gold1
wait 2
expect-text Canvas/Offers/Gold1/Progress 0 / 2
wait 4
expect-pref GetWatchVideoGold0 1
expect-text Canvas/Offers/Gold1/Progress 1 / 2
expect-text Canvas/GoldDialog/Dialog/Title Video counted
click Canvas/GoldDialog/Dialog/CloseButton
click Canvas/Store/Item1
expect-pref gold 25
expect-pref money 1000
expect-text Canvas/Store/Coins 25
expect-text Canvas/CurrencyBar/Money 1000
key Escape
click Canvas/Store/Pack1
click Canvas/NotAvailable/Dialog/CloseButton
expect-pref gold 25
expect-pref money 1000
click Canvas/InventoryButton
wait 1
expect-text Canvas/Slots/Slot1/Name Falcon S1
expect-text Canvas/Slots/Slot1/Equipped/Label Equipped
click Canvas/BackButton
wait 1
)",
               "shop.input", 30.0f);
    EXPECT_EQ(openScene(), kHub);
    EXPECT_EQ(engine.service<engine::AdService>().shown(engine::AdKind::Rewarded), 1);
}

}  // namespace
