#include "EconomyPlays.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "AssetFields.h"
#include "combat/GunTable.h"

namespace fs = std::filesystem;

namespace {

// How many videos each offer, sales each store item and steps the wheel a play may count at most.
struct Limits {
    int videos = 0;
    int sales = 0;
    int spins = 0;  // steps of the wheel: gate, spin, claim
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

ConservationCheck::Prize prize(const nlohmann::json& record) {
    return {record.at("unit").get<std::string>(), record.at("reward").get<long long>()};
}

// A prize as a picture of the wheel's strip tells it: "750 money".
ConservationCheck::Prize shownPrize(const std::string& text) {
    std::istringstream words(text);
    ConservationCheck::Prize shown;
    if (!(words >> shown.amount >> shown.currency))
        throw std::runtime_error("the wheel's strip shows \"" + text + "\", no prize");
    return shown;
}

// The hub's prize of the day, which the seeded player has not claimed yet, so the first record; the
// hub's chest, paying the prize of the calendar day; its wheel, paying the prizes of the strip in turn.
void addHub(const fs::path& assets, const Limits& limits, ConservationCheck::Accounts& accounts) {
    const nlohmann::json days = componentFields(assets / "prefabs" / "DailyRewards.json", "DailyRewards");
    accounts.claims.push_back({"DailyRewards.LastClaim", {prize(days.at("records").at(0))}});
    const nlohmann::json chest = componentFields(assets / "scenes" / "mainmenu.json", "DailyBouns");
    ConservationCheck::Claim bonus{"LastBonusClick", {}};
    for (const nlohmann::json& record : chest.at("prizes")) bonus.prizes.push_back(prize(record));
    accounts.claims.push_back(bonus);
    ConservationCheck::Wheel wheel{"LastSpinClick", "SpinGranted", "SpinPending", "spin", {}, limits.spins};
    std::ifstream in(assets / "prefabs" / "SpinCycle.json");
    const nlohmann::json strip = nlohmann::json::parse(in);
    for (const nlohmann::json& picture : strip.at("object").at("children"))
        wheel.cycle.push_back(
            shownPrize(picture.at("set").at("Amount").at("Text").at("text").get<std::string>()));
    accounts.wheels.push_back(wheel);
}

// Companion n (from 1) is bought for gold at the squad screen's price n - 1.
void addSquad(const fs::path& assets, ConservationCheck::Accounts& accounts) {
    const nlohmann::json prices =
        componentFields(assets / "scenes" / "squad.json", "SquadSelection").at("prices");
    for (size_t i = 0; i < prices.size(); ++i)
        accounts.purchases.push_back(
            {"Companion" + std::to_string(i + 1), "gold", prices[i].get<long long>()});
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
    addSquad(assets, accounts);
    addHub(assets, limits, accounts);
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
        {"showroom buy, equip and upgrades",
         scripted("5 - GunSelection", scripts / "showroom_spend.input"),
         {"money", "GunsLock2", "CurrentGun", "GunUpgrade2", "GunUpgrade1"},
         everything(assets, {})},
        {"squad companions bought",
         scripted("8 - SquadSelection", scripts / "squad_spend.input"),
         {"gold", "Companion2", "Companion3"},
         everything(assets, {})},
        {"hub chest and spin wheel",
         scripted("2 - MainMenu", scripts / "hub_bonus.input"),
         {"gold", "LastBonusClick", "LastSpinClick", "spin"},
         everything(assets, {0, 0, 3})},
    };
}
