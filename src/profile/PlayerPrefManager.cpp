/*
 * Reads and writes the game's saved values as integers or text under fixed keys. Calls go through
 * store(), which asks for the current engine on each use, so there must be one before a getter or
 * setter is called. ProfileKeys lists the same names, so a new or renamed key has to change in
 * both places. Values are neither clamped nor checked on the way, and no flush is asked for here.
 */
#include "profile/PlayerPrefManager.h"

#include "platform/core/Engine.h"
#include "platform/core/PrefStore.h"

namespace {

engine::PrefStore& store() { return engine::Engine::current().prefs(); }
// fallback is what comes back when the key holds no value; getters that pass none leave it at 0.
int readInt(const std::string& key, int fallback = 0) { return store().getInt(key, fallback); }
void writeInt(const std::string& key, int value) { store().setInt(key, value); }

}  // namespace

// Data::countVideo pays gold offers straight into this key, so the spelling is shared with it.
int PlayerPrefManager::GetGold() { return readInt("gold"); }
// set is not stored: it is the fallback, so GetGold(100) gives 100 on a profile without gold and
// the saved amount otherwise.
int PlayerPrefManager::GetGold(int set) { return readInt("gold", set); }
void PlayerPrefManager::SetGold(int set) { writeInt("gold", set); }
int PlayerPrefManager::GetMoney() { return readInt("money"); }
int PlayerPrefManager::GetMoney(int set) { return readInt("money", set); }
void PlayerPrefManager::SetMoney(int set) { writeInt("money", set); }
int PlayerPrefManager::GetEarnMoney() { return readInt("EarnMoney"); }
int PlayerPrefManager::GetEarnMoney(int set) { return readInt("EarnMoney", set); }
void PlayerPrefManager::SetEarnMoney(int set) { writeInt("EarnMoney", set); }
int PlayerPrefManager::GetCurrentLevelGold() { return readInt("CurrentLevelGold"); }
int PlayerPrefManager::GetCurrentLevelGold(int set) { return readInt("CurrentLevelGold", set); }
void PlayerPrefManager::SetCurrentLevelGold(int set) { writeInt("CurrentLevelGold", set); }
int PlayerPrefManager::GetCurrentLevelMoney() { return readInt("CurrentLevelMoney"); }
int PlayerPrefManager::GetCurrentLevelMoney(int set) { return readInt("CurrentLevelMoney", set); }
void PlayerPrefManager::SetCurrentLevelMoney(int set) { writeInt("CurrentLevelMoney", set); }

int PlayerPrefManager::GetEpisod() { return readInt("Episod"); }
void PlayerPrefManager::SetEpisod(int set) { writeInt("Episod", set); }
int PlayerPrefManager::GetEpisodLength() { return readInt("EpisodLength"); }
void PlayerPrefManager::SetEpisodLength(int set) { writeInt("EpisodLength", set); }
int PlayerPrefManager::GetCurrentEpLevelLength(const std::string& Ep) {
    return readInt("CurrentLevelLength" + Ep);
}
void PlayerPrefManager::SetCurrentEpLevelLength(const std::string& Ep, int set) {
    writeInt("CurrentLevelLength" + Ep, set);
}
// The episode goes in front here: "2" gives 2CurrentLevel, which ProfileKeys recognizes by its
// ending. An empty ep would give a key that ProfileKeys does not list.
int PlayerPrefManager::GetCurrentLevel(const std::string& ep) { return readInt(ep + "CurrentLevel"); }
void PlayerPrefManager::SetCurrentLevel(int set, const std::string& ep) {
    writeInt(ep + "CurrentLevel", set);
}
int PlayerPrefManager::GetCompletedLevel() { return readInt("CompletedLevel"); }
void PlayerPrefManager::SetCompletedLevel(int set) { writeInt("CompletedLevel", set); }
// Episode "1" and level "2" give LevelStar12. Both arguments are strings, so swapping them still
// compiles but reads LevelStar21.
int PlayerPrefManager::GetLevelStar(const std::string& Ep, const std::string& level) {
    return readInt("LevelStar" + Ep + level);
}
void PlayerPrefManager::SetLevelStar(int set, const std::string& Ep, const std::string& level) {
    writeInt("LevelStar" + Ep + level, set);
}
int PlayerPrefManager::GetSkullCounting(const std::string& Ep) { return readInt("SkullCounting" + Ep); }
void PlayerPrefManager::SetSkullCounting(int set, const std::string& Ep) {
    writeInt("SkullCounting" + Ep, set);
}
// Shares its name with the skull count: episode "1" with reward "2" gives SkullCounting12, the key
// GetSkullCounting would use for an episode "12". Single-digit episodes keep the two apart.
int PlayerPrefManager::GetRewardSkull(const std::string& Ep, const std::string& Reward) {
    return readInt("SkullCounting" + Ep + Reward);
}
void PlayerPrefManager::SetRewardSkull(int set, const std::string& Ep, const std::string& Reward) {
    writeInt("SkullCounting" + Ep + Reward, set);
}
int PlayerPrefManager::GetRank() { return readInt("Rank"); }
void PlayerPrefManager::SetRank(int set) { writeInt("Rank", set); }

int PlayerPrefManager::GetCurrentGun() { return readInt("CurrentGun"); }
void PlayerPrefManager::SetCurrentGun(int set) { writeInt("CurrentGun", set); }
// ProfileKeys knows this key only with digits after the name, so Cout has to be a number in text
// form; the same goes for GunUpgrade and Companion.
int PlayerPrefManager::GetGunsLock(const std::string& Cout) { return readInt("GunsLock" + Cout); }
void PlayerPrefManager::SetGunsLock(int set, const std::string& Cout) { writeInt("GunsLock" + Cout, set); }
int PlayerPrefManager::GetGunUpgrade(const std::string& Cout) { return readInt("GunUpgrade" + Cout); }
void PlayerPrefManager::SetGunUpgrade(int set, const std::string& Cout) {
    writeInt("GunUpgrade" + Cout, set);
}
int PlayerPrefManager::GetGun() { return readInt("Gun"); }
void PlayerPrefManager::SetGun(int set) { writeInt("Gun", set); }
int PlayerPrefManager::GetCompanion(const std::string& Cout) { return readInt("Companion" + Cout); }
void PlayerPrefManager::SetCompanion(int set, const std::string& Cout) { writeInt("Companion" + Cout, set); }

// A missing key reads as 0, which means on, so a new profile starts with sound. BgMusic,
// ButtonClick and CheckSound all test this value.
int PlayerPrefManager::GetBgMusic() { return readInt("PlayerState"); }
// Saves the switch alone: it does not touch the player, so music follows the new value when
// BgMusic::Apply next runs.
void PlayerPrefManager::SetBgMusic(int set) { writeInt("PlayerState", set); }
int PlayerPrefManager::GetFirstTime() { return readInt("FirstTime"); }
void PlayerPrefManager::SetFirstTime(int set) { writeInt("FirstTime", set); }
std::string PlayerPrefManager::GetName() { return store().getString("Name"); }
void PlayerPrefManager::SetName(const std::string& set) { store().setString("Name", set); }
int PlayerPrefManager::GetSpin() { return readInt("spin"); }
void PlayerPrefManager::SetSpin(int set) { writeInt("spin", set); }
// Plain text, returned as the store holds it; no format is enforced here, so the code that saves
// it and the code that reads it must agree on one.
std::string PlayerPrefManager::GetLastSpinClick() { return store().getString("LastSpinClick"); }
void PlayerPrefManager::SetLastSpinClick(const std::string& set) { store().setString("LastSpinClick", set); }
std::string PlayerPrefManager::GetLastBonusClick() { return store().getString("LastBonusClick"); }
void PlayerPrefManager::SetLastBonusClick(const std::string& set) {
    store().setString("LastBonusClick", set);
}
int PlayerPrefManager::GetHeadShoot() { return readInt("HeadShoot"); }
void PlayerPrefManager::SetHeadShoot(int set) { writeInt("HeadShoot", set); }
int PlayerPrefManager::GetMenDie() { return readInt("MenDie"); }
void PlayerPrefManager::SetMenDie(int set) { writeInt("MenDie", set); }
int PlayerPrefManager::GetVehicle() { return readInt("Vehicle"); }
void PlayerPrefManager::SetVehicle(int set) { writeInt("Vehicle", set); }
