#pragma once

#include <set>
#include <string>
#include <vector>

#include "ProfileState.h"

// Judges a profile left by a killed run against the profile before that run and the one an unkilled
// run of the same play leaves: each value must be the old or the new one, and keys that change together
// must all be old or all be new.
class TransitionCheck {
public:
    struct Rules {
        std::set<std::string> counters;            // only step up during play: anything from old to new
        std::set<std::string> restartingCounters;  // set to 0 when a level starts, then step up to new
        std::vector<std::vector<std::string>> wholeChanges;
    };

    struct Result {
        int valuesChecked = 0;
        std::vector<std::string> strays;  // values neither old nor new, one description each
        std::vector<std::string> torn;    // changes found part old, part new
    };

    TransitionCheck(Rules rules, ProfileState before, ProfileState after);

    // Keys in `ignored` are left out of every judgement.
    Result check(const ProfileState& seen, const std::set<std::string>& ignored = {}) const;

private:
    enum class Side { Old, New, Neither };

    Side side(const std::string& key, const ProfileState& seen) const;
    bool betweenOldAndNew(const std::string& key, const ProfileState& seen) const;
    std::string stray(const std::string& key, const ProfileState& seen) const;
    void checkWhole(const std::vector<std::string>& keys, const ProfileState& seen, Result& result) const;

    Rules rules_;
    ProfileState before_;
    ProfileState after_;
};
