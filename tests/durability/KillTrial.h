#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "KillTarget.h"
#include "ProfileState.h"
#include "TransitionCheck.h"

// One run of a target killed before its Nth file-changing call, or after a wall-clock delay, then the
// profile it left: read as it lies, judged against old and new, and opened again by a brief start of the
// game, which must accept it and keep what it held.
class KillTrial {
public:
    struct Setup {
        std::filesystem::path game;
        std::filesystem::path shim;
        std::vector<std::string> reopenArgs;  // a brief start of the game, less the profile
        ProfileState startState;              // what a start writes into a fresh profile
    };

    struct Result {
        std::string play;
        std::string description;
        bool killed = false;
        bool byParent = false;
        bool endedFirst = false;  // finished before the kill came
        bool missed = false;      // finished although its Nth call should have been reached
        bool runFailed = false;
        bool refused = false;
        bool unreadable = false;  // not readable as left, so judged as the reopening start left it
        std::string refusal;
        TransitionCheck::Result judged;
        int accountsChecked = 0;              // purchases, upgrades, claims... the ledger weighed
        std::vector<std::string> unbalanced;  // currencies that disagree with what the profile holds
        std::vector<std::string> lost;        // values the reopening start did not keep
        std::filesystem::path keptAt;

        bool faulty() const;
    };

    KillTrial(const Setup& setup, const KillTarget& target, std::optional<long> killAt,
              std::optional<double> killAfterSeconds);

    // Works in `dir`, which is removed afterwards unless something was wrong.
    Result run(const std::filesystem::path& dir) const;

private:
    std::string describe() const;
    void reopen(const std::filesystem::path& dir, Result& result) const;
    void judge(const ProfileState& seen, const ProfileState& reopened, Result& result) const;
    void judgeValues(const ProfileState& seen, const std::set<std::string>& ignored, Result& result) const;
    bool sameAsUnkilled(const ProfileState& seen) const;
    std::vector<std::string> lostOnReopen(const ProfileState& seen, const ProfileState& reopened) const;

    const Setup& setup_;
    const KillTarget& target_;
    std::optional<long> killAt_;
    std::optional<double> killAfterSeconds_;
};
