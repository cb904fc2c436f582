#pragma once

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "KillFigures.h"
#include "KillTarget.h"
#include "KillTrial.h"

// Kills the game before every file-changing call of a start, on a fresh and on an existing profile, and
// of level plays that end in payouts and of the menus' purchases and claims, then at random moments of
// those plays; judges every profile left.
class KillCampaign {
public:
    struct Settings {
        std::filesystem::path game;
        std::filesystem::path shim;
        std::filesystem::path scripts;  // the input scripts the plays use
        std::filesystem::path assets;   // where the economy's prices are read
        std::filesystem::path work;     // scratch space; trials that went wrong are kept there
        int randomKills = 40;           // of the level plays
        int economyKills = 40;
        unsigned long long seed = 1;
        int jobs = 4;
    };

    explicit KillCampaign(Settings settings);

    // Throws std::runtime_error when an unkilled run fails or does not make the changes it is there for.
    KillFigures run(std::ostream& out);

private:
    struct Play {
        std::string name;
        std::vector<std::string> args;
        std::vector<std::string> mustChange;
    };

    using Values = std::vector<std::pair<std::string, int>>;

    std::vector<const KillTarget*> levelPlays(const std::filesystem::path& beginner,
                                              const std::filesystem::path& veteran, std::ostream& out);
    // `accounts`, for a play that spends or earns, balance its currencies.
    const KillTarget& reference(const Play& play, const std::filesystem::path& baseHome, std::ostream& out,
                                const ConservationCheck::Accounts* accounts = nullptr);
    std::vector<const KillTarget*> economyTargets(const std::filesystem::path& seeded, std::ostream& out);
    std::filesystem::path seededHome(const std::string& name, const std::filesystem::path& from,
                                     const Values& values) const;
    void sweep(const KillTarget& target, std::vector<KillTrial>& trials) const;
    void randomKills(const std::vector<const KillTarget*>& targets, int kills,
                     std::vector<KillTrial>& trials);
    std::vector<KillTrial::Result> runAll(const std::vector<KillTrial>& trials) const;

    Settings settings_;
    KillTrial::Setup setup_;
    std::vector<std::unique_ptr<KillTarget>> targets_;
    std::mt19937_64 random_;
};
