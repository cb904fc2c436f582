/*
 * Checks the shop's two ways of earning: offers paid in watched videos, and items bought with
 * gold. The Shop helper starts a headless engine on a preference store that can be told to fail,
 * loads the shop scene, replaces the offer tables and only then runs the first frame. A test
 * stores its starting values, opens the shop, asks for an offer or an item, lets the video run
 * where there is one, and compares stored values with labels and dialogs. Two further concerns are
 * that a change is stored as a whole or not at all, and that a scene with inconsistent tables is
 * refused at load.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "menus/ShopManager.h"
#include "menus/StoreManager.h"
#include "platform/core/PrefStore.h"
#include "platform/core/SceneLoader.h"
#include "platform/packages/AdService.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "profile/Data.h"
#include "support/GameFixture.h"
#include "support/Refusal.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::AdKind;

// Used as a stored gold amount to which no reward can be added without overflow.
constexpr int kMax = std::numeric_limits<int>::max();
// One second longer than the rewarded video, so that stepping in frames cannot fall just short of
// its end. The first test also takes this value as the mark of a video watched in full.
constexpr float kWholeVideo = engine::AdService::kRewardedSeconds + 1.0f;
// A scene without a ShopManager, loaded to show that a reward does not depend on the shop still
// being there.
const char* const kHub = "2 - MainMenu";

// Fails every write of one key once armed, the way a full disk cuts a change short.
class FailingKeyStore : public engine::MemoryPrefStore {
public:
    // Arm it after the starting values are stored, because those go through the same setInt and
    // would throw as well.
    void failWritesOf(std::string key) { key_ = std::move(key); }
    // Throws before the base class is reached, so the old value stays in place. Only integer
    // writes are affected; strings are still stored.
    void setInt(const std::string& key, int value) override {
        if (!key_.empty() && key == key_)
            throw engine::PrefStoreError(engine::PrefStoreError::Kind::DiskFull, "disk full: " + key);
        MemoryPrefStore::setInt(key, value);
    }

private:
    // Empty means that no write fails, which is the state at the start.
    std::string key_;
};

// The shipped shop on a fresh launch. `open` runs its first frame after the test's change to the tables:
// two offers, the first needing 3 videos for 50 gold or 500 money, the second 1 video for 7 gold or 9 money.
class Shop {
public:
    Shop() {
        testsupport::prepareHeadlessGame(engine);
        auto failing = std::make_unique<FailingKeyStore>();
        // The plain pointer is taken before the store is moved into the engine, which owns it from
        // then on.
        store = failing.get();
        engine.setPrefs(std::move(failing));
    }

    // Values a test wants shown on entry must be stored before this call, since the first frame
    // runs inside it. The change comes after the default tables, so it can override them.
    void open(const std::function<void(ShopManager&, StoreManager&)>& change = nullptr) {
        engine.loader().loadScene("scenes/shop.json");
        shop = object("Shop").getComponent<ShopManager>();
        sales = object("Shop").getComponent<StoreManager>();
        // Index i means the same offer in each table, so all of them are brought to two rows
        // together. The shipped scene has three, hence the label lists are cut as well.
        shop->numberOfvideo = {3, 1};
        shop->GoldReward = {50, 7};
        shop->reward = {500, 9};
        shop->watchvideoCount.resize(2);
        shop->watchvideoCountMoney.resize(2);
        shop->GoldRewardLabel.resize(2);
        shop->rewardLabel.resize(2);
        if (change) change(*shop, *sales);
        engine.stepFrames(1);
    }

    // Writes straight to the store and accepts integers only; a string has to be set on the store
    // itself.
    void set(std::initializer_list<std::pair<const char*, int>> values) {
        for (const auto& [key, value] : values) store->setInt(key, value);
    }
    // Tests rely on a key that was never written reading as 0, for example the currency an offer
    // does not pay.
    int stored(const std::string& key) { return store->getInt(key); }
    engine::AdService& ads() { return engine.service<engine::AdService>(); }
    // Lets the video run for the given time, closes it if it is still open, and gives the game one
    // more frame to react. With 2 seconds the close comes early and earns nothing.
    void watch(float seconds = kWholeVideo) {
        engine.stepSeconds(seconds);
        if (ads().open(AdKind::Rewarded)) ads().close(AdKind::Rewarded);
        engine.stepFrames(1);
    }
    // Counts whole lines equal to the text; a line that merely contains it adds nothing.
    int logged(const std::string& line) {
        int n = 0;
        for (const std::string& at : engine.log().lines()) n += at == line;
        return n;
    }

    engine::GameObject& object(const std::string& path) { return testsupport::objectAt(engine, path); }
    bool shown(const std::string& path) { return object(path).activeInHierarchy(); }
    std::string label(const std::string& path) {
        return testsupport::componentAt<engine::Text>(engine, path).text;
    }

    // Owns the store, the scene and its components; the pointers below only refer into it.
    engine::Engine engine;
    FailingKeyStore* store = nullptr;
    // Null until open has run, as is sales. Both belong to the loaded scene, so they must not be
    // used once another scene has replaced it.
    ShopManager* shop = nullptr;
    StoreManager* sales = nullptr;
};

TEST(Shop, AnOfferCountsEachWholeVideoAndPaysOnceItsCountReachesItsNeed) {
    struct Case {
        const char* what;
        bool gold;
        int offer, storedCount, storedCurrency;
        float watchSeconds;
        int count, currency;
        const char* progress;
        const char* headLine;
    };
    // At a need of 3, a stored 2 becomes 3, which pays 10 + 50 = 60 gold and sets the count to 0.
    // A stored 9 pays once too and carries nothing over. A stored -4 counts as 0, so one video
    // makes it 1. Gold at the integer limit stays there instead of wrapping round.
    const Case cases[] = {
        {"the first of three", true, 0, 0, 10, kWholeVideo, 1, 10, "1 / 3", "Video counted"},
        {"the third of three", true, 0, 2, 10, kWholeVideo, 0, 60, "0 / 3", "Reward received"},
        {"a count past its need", true, 0, 9, 10, kWholeVideo, 0, 60, "0 / 3", "Reward received"},
        {"a damaged negative count", true, 0, -4, 10, kWholeVideo, 1, 10, "1 / 3", "Video counted"},
        {"a need of one", true, 1, 0, 10, kWholeVideo, 0, 17, "0 / 1", "Reward received"},
        {"gold at its limit", true, 1, 0, kMax, kWholeVideo, 0, kMax, "0 / 1", "Reward received"},
        {"closed early", true, 0, 2, 10, 2.0f, 2, 10, "2 / 3", "No reward"},
        {"a money offer", false, 0, 2, 10, kWholeVideo, 0, 510, "0 / 3", "Reward received"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Shop s;
        // Counter keys number offers from 0 while the cards in the scene number them from 1: gold
        // offer 0 is stored as GetWatchVideoGold0 and shown on Gold1.
        const std::string counter =
            (c.gold ? "GetWatchVideoGold" : "GetWatchVideo") + std::to_string(c.offer);
        const char* currency = c.gold ? "gold" : "money";
        const std::string card = std::string("Canvas/Offers/") + (c.gold ? "Gold" : "Money") +
                                 std::to_string(c.offer + 1) + "/Progress";
        const std::string dialog = c.gold ? "Canvas/GoldDialog" : "Canvas/MoneyDialog";
        s.set({{counter.c_str(), c.storedCount}, {currency, c.storedCurrency}});
        s.open();
        // Subscribed after open, so updates raised while the shop starts are not counted.
        int updates = 0;
        Data::SubscribeOnUpdateValue([&updates] { ++updates; });
        c.gold ? s.shop->BuyGolds(c.offer) : s.shop->BuyMoney(c.offer);
        // The type is set as soon as the offer is pressed, before its video has ended.
        EXPECT_EQ(Data::AdType, c.gold ? 1 : 0);
        ASSERT_TRUE(s.ads().open(AdKind::Rewarded)) << "the offer plays its video";
        s.watch(c.watchSeconds);
        EXPECT_EQ(s.stored(counter), c.count);
        EXPECT_EQ(s.stored(currency), c.currency);
        EXPECT_EQ(s.stored(c.gold ? "money" : "gold"), 0) << "the other currency is left alone";
        EXPECT_EQ(s.label(card), c.progress);
        if (c.gold)
            EXPECT_EQ(s.label("Canvas/Store/Coins"), std::to_string(c.currency)) << "the store hears it";
        EXPECT_TRUE(s.shown(dialog));
        EXPECT_EQ(s.label(dialog + "/Dialog/Title"), c.headLine);
        // A video closed early must leave no trace: no update to the labels and neither of the two
        // log lines.
        const bool counted = c.watchSeconds >= kWholeVideo;
        EXPECT_EQ(updates, counted ? 1 : 0) << "labels hear of each stored count";
        EXPECT_EQ(s.logged("Watch Status Called"), counted ? 1 : 0);
        EXPECT_EQ(s.logged("Reward Received"), counted ? 1 : 0);
    }
}

TEST(Shop, EntryShowsTheStoredCountsAndPaysOfEveryOfferAndTheWallet) {
    Shop s;
    // The stored -3 must show as 0, the same reading of a damaged count that the payout uses.
    s.set({{"GetWatchVideoGold0", 2},
           {"GetWatchVideo0", 1},
           {"GetWatchVideo1", -3},
           {"gold", 12},
           {"money", 345}});
    s.store->setString("Name", "Ann");
    s.open();
    EXPECT_EQ(s.label("Canvas/Offers/Gold1/Progress"), "2 / 3");
    EXPECT_EQ(s.label("Canvas/Offers/Gold2/Progress"), "0 / 1");
    EXPECT_EQ(s.label("Canvas/Offers/Money1/Progress"), "1 / 3") << "each money offer has its own count";
    EXPECT_EQ(s.label("Canvas/Offers/Money2/Progress"), "0 / 1");
    EXPECT_EQ(s.label("Canvas/Offers/Gold1/Amount"), "+50");
    EXPECT_EQ(s.label("Canvas/Offers/Money2/Amount"), "+9");
    EXPECT_EQ(s.label("Canvas/CurrencyBar/Gold"), "12");
    EXPECT_EQ(s.label("Canvas/CurrencyBar/Money"), "345");
    EXPECT_EQ(s.label("Canvas/Top/Name"), "Ann");
    EXPECT_EQ(s.label("Canvas/Store/Coins"), "12");
}

// The offer is the one asked for when its video started, wherever the player is when it ends.
TEST(Shop, AFinishedVideoCountsTowardTheOfferItWasAskedForWithTheShopOpenOrNot) {
    struct Case {
        const char* what;
        int type;          // the video's type; -1 asks through the gold offer 0 of the shop
        bool leaveShop;    // the hub is loaded while the video plays
        bool secondPress;  // another offer pressed while the video plays
        int goldCount, moneyCount, money, updates;
    };
    // The money video and the unknown type have no offer waiting for them, so they change nothing.
    // The flat bonus needs no offer and pays its 500 money even with the shop gone.
    const Case cases[] = {
        {"a gold offer, shop open", -1, false, false, 1, 0, 0, 1},
        {"a gold offer, shop left", -1, true, false, 1, 0, 0, 1},
        {"another offer pressed meanwhile", -1, false, true, 1, 0, 0, 1},
        {"a money video with no money offer asked", Data::kMoneyOfferType, false, false, 0, 0, 0, 0},
        {"the flat bonus", Data::kFlatBonusType, true, false, 0, 0, 500, 1},
        {"an unknown type", 7, false, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Shop s;
        s.open();
        int updates = 0;
        Data::SubscribeOnUpdateValue([&updates] { ++updates; });
        if (c.type < 0)
            s.shop->BuyGolds(0);
        else
            testsupport::componentAt<IapPanel>(s.engine, "Ads").ShowRewardedAd(c.type);
        ASSERT_TRUE(s.ads().open(AdKind::Rewarded));
        // Pressed while the first video is still open, so it must neither replace the waiting
        // offer nor be counted beside it.
        if (c.secondPress) s.shop->BuyGolds(1);
        if (c.leaveShop) {
            s.engine.scenes().load(kHub);
            s.engine.stepFrames(2);
            // Makes sure the shop is really gone; otherwise the rows that leave it would prove
            // nothing.
            ASSERT_EQ(s.engine.findObjectsOfType<ShopManager>().size(), 0u);
        }
        s.watch();
        EXPECT_EQ(s.stored("GetWatchVideoGold0"), c.goldCount);
        EXPECT_EQ(s.stored("GetWatchVideoGold1"), 0);
        EXPECT_EQ(s.stored("GetWatchVideo0"), c.moneyCount);
        EXPECT_EQ(s.stored("money"), c.money);
        // Gold offer 1 needs a single video, so a video wrongly counted toward it would pay 7 gold
        // and set its counter back to 0. This check would show that mistake where the counter's
        // own zero could not.
        EXPECT_EQ(s.stored("gold"), 0);
        EXPECT_EQ(updates, c.updates);
        // The card can be read only while the shop scene is loaded.
        if (!c.leaveShop)
            EXPECT_EQ(s.label("Canvas/Offers/Gold1/Progress"), std::to_string(c.goldCount) + " / 3");
    }
}

TEST(Shop, TheStoreSellsAnItemForGoldAndGrantsItsAmountInTheSameChange) {
    struct Case {
        const char* what;
        int gold, id;
        int goldAfter, moneyAfter;
        int message;  // shown, -1 for none
    };
    // Five gold buys the item priced 5 and leaves 0, while four changes nothing. Item 3 takes 50
    // of 60 gold and gives 15000 money. Ids run from 1 to 3, so 0 and 4 fall outside the list and
    // show no message at all.
    const Case cases[] = {
        {"exactly the price", 5, 1, 0, 1000, StoreManager::kPurchaseDone},
        {"one gold short", 4, 1, 4, 0, StoreManager::kNotEnoughGold},
        {"the third item", 60, 3, 10, 15000, StoreManager::kPurchaseDone},
        {"no item 0", 60, 0, 60, 0, -1},
        {"no item past the list", 60, 4, 60, 0, -1},
    };
    // The order must follow the StoreManager message constants, because the loop below compares an
    // index here with the message expected.
    const char* const messages[] = {"Canvas/PurchaseDone", "Canvas/NotEnoughGold", "Canvas/NotAvailable"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Shop s;
        s.set({{"gold", c.gold}});
        // Ids count from 1 and the list from 0, so these are items 1 and 3 of the rows above.
        s.open([](ShopManager&, StoreManager& store) {
            store.VirtualItems[0].Price = 5;
            store.VirtualItems[0].AmountToGive = 1000;
            store.VirtualItems[2].Price = 50;
            store.VirtualItems[2].AmountToGive = 15000;
        });
        int updates = 0;
        Data::SubscribeOnUpdateValue([&updates] { ++updates; });
        s.sales->PurchaseVirtualItem(c.id);
        EXPECT_EQ(s.stored("gold"), c.goldAfter);
        EXPECT_EQ(s.stored("money"), c.moneyAfter);
        EXPECT_EQ(s.label("Canvas/Store/Coins"), std::to_string(c.goldAfter));
        // An expected -1 equals no index, so all three messages must then be hidden.
        for (int m = 0; m < 3; ++m) EXPECT_EQ(s.shown(messages[m]), m == c.message) << messages[m];
        EXPECT_EQ(updates, c.message == StoreManager::kPurchaseDone ? 1 : 0);
    }
}

TEST(Shop, AnItemButtonSellsItsOwnItemAndACurrencyPackSaysItIsNotForSale) {
    Shop s;
    s.set({{"gold", 100}});
    s.open();
    // Name, price and amount are taken from the shipped list, so they can change without touching
    // this test as long as 100 gold still covers the price.
    const VirtualItem& third = s.sales->VirtualItems[2];
    EXPECT_EQ(s.label("Canvas/Store/Item3/Name"), third.Name);
    EXPECT_EQ(s.label("Canvas/Store/Item3/Price"), std::to_string(third.Price));
    ASSERT_TRUE(testsupport::componentAt<engine::Button>(s.engine, "Canvas/Store/Item3").click());
    EXPECT_EQ(s.stored("gold"), 100 - third.Price);
    EXPECT_EQ(s.stored("money"), third.AmountToGive);
    s.shop->closePanal(&s.object("Canvas/PurchaseDone"));

    // The pack must leave both balances as the item sale left them, which is why the same sums are
    // checked again.
    ASSERT_TRUE(testsupport::componentAt<engine::Button>(s.engine, "Canvas/Store/Pack1").click());
    EXPECT_TRUE(s.shown("Canvas/NotAvailable"));
    EXPECT_EQ(s.stored("gold"), 100 - third.Price) << "a pack grants nothing";
    EXPECT_EQ(s.stored("money"), third.AmountToGive);
}

TEST(Shop, ASaleAndAnOfferPayoutLandWhollyOrNotAtAll) {
    // Each key in turn is the one that cannot be written. A sale writes gold and money, a gold
    // payout writes gold and its counter, so each of the two changes has one key here that it
    // never touches.
    for (const char* failing : {"gold", "money", "GetWatchVideoGold0"}) {
        SCOPED_TRACE(std::string("failing write: ") + failing);
        Shop sale;
        sale.set({{"gold", 30}, {"money", 5}});
        sale.open();
        // Armed only now, since storing 30 gold and 5 money above writes the same keys.
        sale.store->failWritesOf(failing);
        const bool touched = std::string(failing) != "GetWatchVideoGold0";
        if (touched)
            EXPECT_THROW(sale.sales->PurchaseVirtualItem(1), engine::PrefStoreError);
        else
            sale.sales->PurchaseVirtualItem(1);
        // Compares two answers: whether gold is unchanged and whether money is. They differ if
        // only one half of the sale was kept.
        EXPECT_EQ(sale.stored("gold") == 30, sale.stored("money") == 5) << "both or neither";
        EXPECT_EQ(sale.stored("gold") == 30, touched);

        Shop offer;
        // Two of three videos are already counted, so the next one completes the offer and has to
        // write both gold and counter.
        offer.set({{"GetWatchVideoGold0", 2}, {"gold", 30}, {"money", 5}});
        offer.open();
        offer.store->failWritesOf(failing);
        offer.shop->BuyGolds(0);
        // The failure shows up while the video is watched and not when the offer is pressed,
        // because nothing is paid before the video ends.
        const bool fails = std::string(failing) != "money";
        if (fails)
            EXPECT_THROW(offer.watch(), engine::PrefStoreError);
        else
            offer.watch();
        // A payout that works gives 30 + 50 = 80 gold and a count of 0. One that fails keeps 30
        // gold and the count of 2, so the two earlier videos are not lost.
        EXPECT_EQ(offer.stored("gold"), fails ? 30 : 80);
        EXPECT_EQ(offer.stored("GetWatchVideoGold0"), fails ? 2 : 0);
    }
}

TEST(Shop, AnOfferOrItemTheTablesCannotHoldIsRefusedAtLoad) {
    testsupport::TempDir assets;
    fs::copy(SNIPER_TEST_ASSETS, assets.path(), fs::copy_options::recursive);
    // Parsed once and never changed; each case damages a copy, so one fault at a time is tested.
    const nlohmann::json shipped =
        nlohmann::json::parse(std::ifstream(assets.path() / "scenes" / "shop.json"));
    struct Case {
        const char* what;
        std::function<void(nlohmann::json& shop, nlohmann::json& store)> change;
        std::string message;
    };
    // Each row breaks one rule that ties the tables together. The item at index 1 must carry
    // ItemID 2, so a 3 there is refused, and erasing one GoldReward row leaves it shorter than the
    // three offers.
    const Case cases[] = {
        {"a short pay table", [](auto& shop, auto&) { shop["GoldReward"].erase(0); },
         "Shop: ShopManager: GoldReward: must hold one row per offer, as numberOfvideo does (3)"},
        {"an offer needing no video", [](auto& shop, auto&) { shop["numberOfvideo"][1] = 0; },
         "Shop: ShopManager: numberOfvideo[1]: must lie between 1 and 1000"},
        {"an item off its place", [](auto&, auto& store) { store["VirtualItems"][1]["ItemID"] = 3; },
         "Shop: StoreManager: VirtualItems[1].ItemID: must be the item's place in the list from 1 (2)"},
        {"an item granting no currency",
         [](auto&, auto& store) { store["VirtualItems"][0]["ItemKey"] = "fuel"; },
         "Shop: StoreManager: VirtualItems[0].ItemKey: must name a currency: gold or money"},
        {"no not-available message", [](auto&, auto& store) { store["MessageDialogue"].erase(2); },
         "Shop: StoreManager: MessageDialogue:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nlohmann::json scene = shipped;
        // The fields are picked by position: in shop.json the Shop object must hold its
        // ShopManager first and its StoreManager second.
        for (nlohmann::json& root : scene["objects"])
            if (root["name"] == "Shop")
                c.change(root["components"][0]["fields"], root["components"][1]["fields"]);
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before the loader reads it.
        std::ofstream(assets.path() / "scenes" / "bad.json") << scene.dump();
        engine::Engine engine;
        // State kept per class outlives an engine, so it is cleared before each new one is
        // prepared.
        engine::ClassWideState::resetAll();
        prepareEngine(engine, assets.path());
        engine.setPrefs(std::make_unique<engine::MemoryPrefStore>());
        const std::string message =
            testsupport::refusal([&] { engine.loader().loadScene("scenes/bad.json"); });
        // Only the start of the message is compared, which lets the last row name the field
        // without fixing the wording after it.
        EXPECT_EQ(message.rfind("scenes/bad.json: " + c.message, 0), 0u) << message;
    }
}

}  // namespace
