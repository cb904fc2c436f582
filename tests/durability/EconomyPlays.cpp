#include "EconomyPlays.h"

#include "AssetFields.h"
#include "combat/GunTable.h"

namespace fs = std::filesystem;

namespace {

// How many videos each offer, and how many sales each store item, a play may count at most.
struct Limits {
    int videos = 0;
    int sales = 0;
};

// Every gun of the table can be bought for its price and upgraded at the showroom's one price.
void addGuns(const fs::path& assets, ConservationCheck::Accounts& accounts) {
    const nlohmann::json guns = componentFields(assets / "prefabs" / "GunTable.json", "GunTable").at("guns");
    for (size_t i = 0; i < guns.size(); ++i) {
        const std::string gun = std::to_string(i);
        accounts.purchases.push_back({"GunsLock" + gun, "money", guns[i].at("Price").get<long long>()});
        accounts.levels.push_back(
            {"GunUpgrade" + gun, "money", GunTable::kUpgradePrice, GunTable::kMaxUpgrade});
    }
}

// The hub's prize of the day; the seeded player has claimed no day yet, so it is the first record.
void addDayPrize(const fs::path& assets, ConservationCheck::Accounts& accounts) {
    const nlohmann::json first =
        componentFields(assets / "prefabs" / "DailyRewards.json", "DailyRewards").at("records").at(0);
    accounts.claims.push_back(
        {"DailyRewards.LastClaim", first.at("unit").get<std::string>(), first.at("reward").get<long long>()});
}

// The shop's watch-video offers, gold and money, and the store's items sold for gold.
void addShop(const fs::path& assets, const Limits& limits, ConservationCheck::Accounts& accounts) {
    const fs::path scene = assets / "scenes" / "shop.json";
    const nlohmann::json offers = componentFields(scene, "ShopManager");
    const nlohmann::json& needs = offers.at("numberOfvideo");
    for (size_t n = 0; n < needs.size(); ++n) {
        const std::string offer = std::to_string(n);
        const int need = needs[n].get<int>();
        accounts.offers.push_back({"GetWatchVideoGold" + offer, need, "gold",
                                   offers.at("GoldReward").at(n).get<long long>(), limits.videos});
        accounts.offers.push_back({"GetWatchVideo" + offer, need, "money",
                                   offers.at("reward").at(n).get<long long>(), limits.videos});
    }
    const nlohmann::json store = componentFields(scene, "StoreManager");
    for (const nlohmann::json& item : store.at("VirtualItems"))
        accounts.sales.push_back({item.at("ItemKey").get<std::string>(),
                                  item.at("AmountToGive").get<long long>(), "gold",
                                  item.at("Price").get<long long>(), limits.sales});
}

// What anything of the menus may sell or pay; every play is judged against all of it, with the videos
// and sales it may count at most.
ConservationCheck::Accounts everything(const fs::path& assets, const Limits& limits) {
    ConservationCheck::Accounts accounts;
    accounts.currencies = {"gold", "money"};
    addGuns(assets, accounts);
    addDayPrize(assets, accounts);
    addShop(assets, limits, accounts);
    return accounts;
}

std::vector<std::string> scripted(const std::string& scene, const fs::path& script) {
    return {"--headless", "--scene", scene, "--seed", "1", "--input", script.string()};
}

}  // namespace

const std::vector<std::pair<std::string, int>>& economySeed() {
    static const std::vector<std::pair<std::string, int>> seed = {
        {"FirstTime", 1},  {"savedFirstRun", 1},     {"AdConsent", 1}, {"gold", 5000},
        {"money", 50000},  {"GunsLock0", 1},         {"GunsLock1", 1}, {"GunUpgrade0", 1},
        {"CurrentGun", 0}, {"GetWatchVideoGold0", 1}};
    return seed;
}

std::vector<EconomyPlay> economyPlays(const fs::path& assets, const fs::path& scripts) {
    return {
        {"day's prize on the hub",
         scripted("2 - MainMenu", scripts / "hub_day_prize.input"),
         {"DailyRewards.LastClaim"},
         everything(assets, {})},
        {"shop videos and store item",
         scripted("7 - Shop", scripts / "shop_spend.input"),
         {"gold", "money", "GetWatchVideoGold0", "GetWatchVideo0"},
         everything(assets, {1, 1})},
    };
}
