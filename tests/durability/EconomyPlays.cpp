#include "EconomyPlays.h"

#include "AssetFields.h"
#include "combat/GunTable.h"

namespace fs = std::filesystem;

namespace {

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

// What anything of the menus may sell or pay; every play is judged against all of it.
ConservationCheck::Accounts everything(const fs::path& assets) {
    ConservationCheck::Accounts accounts;
    accounts.currencies = {"gold", "money"};
    addGuns(assets, accounts);
    addDayPrize(assets, accounts);
    return accounts;
}

std::vector<std::string> scripted(const std::string& scene, const fs::path& script) {
    return {"--headless", "--scene", scene, "--seed", "1", "--input", script.string()};
}

}  // namespace

const std::vector<std::pair<std::string, int>>& economySeed() {
    static const std::vector<std::pair<std::string, int>> seed = {
        {"FirstTime", 1}, {"savedFirstRun", 1}, {"AdConsent", 1},   {"gold", 5000},   {"money", 50000},
        {"GunsLock0", 1}, {"GunsLock1", 1},     {"GunUpgrade0", 1}, {"CurrentGun", 0}};
    return seed;
}

std::vector<EconomyPlay> economyPlays(const fs::path& assets, const fs::path& scripts) {
    const ConservationCheck::Accounts accounts = everything(assets);
    return {
        {"day's prize on the hub",
         scripted("2 - MainMenu", scripts / "hub_day_prize.input"),
         {"DailyRewards.LastClaim"},
         accounts},
    };
}
