#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ConservationCheck.h"
#include "ProfileState.h"
#include "TransitionCheck.h"

inline constexpr const char* kProfileFileName = "profile.db";

// A play and the profile it starts from, with what an unkilled run of it did: the profile it left,
// its file-changing calls in order ("pwrite64 profile.db-wal") and its wall time.
struct KillTarget {
    std::string name;
    std::vector<std::string> args;   // game arguments, less the profile
    std::filesystem::path baseHome;  // the profile's directory before the run; may not exist
    std::filesystem::path leftHome;  // the directory the unkilled run left
    ProfileState before;
    ProfileState after;
    std::vector<std::string> calls;
    double seconds = 0.0;
    TransitionCheck check;
    // For a play that spends or earns: the currencies balanced against what the profile holds. The keys
    // it judges are left out of the check of each value as old or new.
    std::optional<ConservationCheck> ledger;
};
