#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "ConservationCheck.h"

// A play of the menus that spends or earns, played by an input script from the seeded player.
struct EconomyPlay {
    std::string name;
    std::vector<std::string> args;  // game arguments, less the profile
    std::vector<std::string> mustChange;
    ConservationCheck::Accounts accounts;
};

// The seeded player: enough money and gold for everything the plays buy, the first two guns owned and
// the first of them upgraded once, past the first-run questions.
const std::vector<std::pair<std::string, int>>& economySeed();

// Every economy play, its prices read from the gun table template and the screens' scene files.
std::vector<EconomyPlay> economyPlays(const std::filesystem::path& assets,
                                      const std::filesystem::path& scripts);
