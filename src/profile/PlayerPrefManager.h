/*
 * Offers static calls only, so a caller can read or save a game value without holding an object or
 * spelling its key. The values sit in the profile store and not in this class, so callers share
 * them. Setters overwrite: adding to an amount takes a get, a sum and a set, as Data does for the
 * flat bonus, best inside one transaction.
 */
#pragma once

#include <string>

// The game's one door to the profile: a getter and a setter per stored value.
// Compound keys are plain concatenations, so indexes stay single digits.
class PlayerPrefManager {
public:
    static int GetGold();
    // Only reads: set is the value returned when nothing is saved yet. The same holds for the four
    // other getters in this group that take an int.
    static int GetGold(int set);
    static void SetGold(int set);
    static int GetMoney();
    static int GetMoney(int set);
    static void SetMoney(int set);
    static int GetEarnMoney();
    static int GetEarnMoney(int set);
    static void SetEarnMoney(int set);
    static int GetCurrentLevelGold();
    static int GetCurrentLevelGold(int set);
    static void SetCurrentLevelGold(int set);
    static int GetCurrentLevelMoney();
    static int GetCurrentLevelMoney(int set);
    static void SetCurrentLevelMoney(int set);

    static int GetEpisod();
    static void SetEpisod(int set);
    static int GetEpisodLength();
    static void SetEpisodLength(int set);
    static int GetCurrentEpLevelLength(const std::string& Ep);
    // Takes the episode before the value; the other keyed setters take the value first.
    static void SetCurrentEpLevelLength(const std::string& Ep, int set);
    static int GetCurrentLevel(const std::string& ep);
    static void SetCurrentLevel(int set, const std::string& ep);
    static int GetCompletedLevel();
    static void SetCompletedLevel(int set);
    // Single digits keep keys distinct: "1" with "12" and "11" with "2" would both become
    // LevelStar112.
    static int GetLevelStar(const std::string& Ep, const std::string& level);
    static void SetLevelStar(int set, const std::string& Ep, const std::string& level);
    static int GetSkullCounting(const std::string& Ep);
    static void SetSkullCounting(int set, const std::string& Ep);
    static int GetRewardSkull(const std::string& Ep, const std::string& Reward);
    static void SetRewardSkull(int set, const std::string& Ep, const std::string& Reward);
    static int GetRank();
    static void SetRank(int set);

    static int GetCurrentGun();
    static void SetCurrentGun(int set);
    static int GetGunsLock(const std::string& Cout);
    static void SetGunsLock(int set, const std::string& Cout);
    static int GetGunUpgrade(const std::string& Cout);
    static void SetGunUpgrade(int set, const std::string& Cout);
    static int GetGun();
    static void SetGun(int set);
    static int GetCompanion(const std::string& Cout);
    static void SetCompanion(int set, const std::string& Cout);

    // 0 is sound on and any other value off, for clicks and effects as well as music.
    static int GetBgMusic();
    static void SetBgMusic(int set);
    static int GetFirstTime();
    static void SetFirstTime(int set);
    static std::string GetName();
    static void SetName(const std::string& set);
    static int GetSpin();
    static void SetSpin(int set);
    static std::string GetLastSpinClick();
    static void SetLastSpinClick(const std::string& set);
    static std::string GetLastBonusClick();
    static void SetLastBonusClick(const std::string& set);
    static int GetHeadShoot();
    static void SetHeadShoot(int set);
    static int GetMenDie();
    static void SetMenDie(int set);
    static int GetVehicle();
    static void SetVehicle(int set);
};
