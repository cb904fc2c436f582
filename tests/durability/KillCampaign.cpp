/*
 * Plays each scenario once without a kill to record the profile it left, its file-changing calls
 * and its wall time, then builds trials that repeat those plays with a kill and tallies how they
 * were judged. Control runs through run(): the start of a fresh profile comes first, because its
 * result seeds the homes the later plays begin from and supplies the state the trials compare a
 * reopening with. Recorded targets collect in targets_, and trials refer to them and to setup_, so
 * both must be complete before the worker threads start.
 */
#include "KillCampaign.h"

#include <sqlite3.h>

#include <atomic>
#include <fstream>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <utility>

#include "EconomyPlays.h"
#include "GameProcess.h"

namespace fs = std::filesystem;

namespace {

// A start that opens a level, whatever screen the build order puts first.
const std::vector<std::string> kStart = {
    "--headless", "--scene", "Kill 2 Gangster On RoofTop", "--quit-after", "0.1", "--seed", "1"};

// Keys the game only raises during play, the one it zeroes when a level starts, and the changes a level
// end makes together: the payout of a win, and the star, skulls and count of a first completion.
TransitionCheck::Rules gameRules() {
    return {{"HeadShoot", "MenDie"},
            {"EarnMoney"},
            {{"gold", "money"}, {"LevelStar00", "SkullCounting0", "CompletedLevel"}}};
}

// Keys whose values must differ before and after a winning play; reference() throws if one stays
// the same, so a play that no longer wins cannot pass as a useful target.
const std::vector<std::string> kWinChanges = {"gold", "money", "LevelStar00", "SkullCounting0",
                                              "CompletedLevel"};

// One episode of two levels, none completed: a win is a first completion.
const std::vector<std::pair<std::string, int>> kEpisode = {{"EpisodLength", 1},
                                                           {"Episod", 0},
                                                           {"CurrentLevelLength0", 2},
                                                           {"0CurrentLevel", 0},
                                                           {"CompletedLevel", 0}};
// A player with earnings behind them; the scripted plays check absolute sums and start without these.
const std::vector<std::pair<std::string, int>> kVeteran = {
    {"gold", 25}, {"money", 400}, {"EarnMoney", 70}, {"HeadShoot", 3}, {"MenDie", 5}, {"SkullCounting0", 4}};

// Writes every value in one transaction, so a failure leaves none of them committed. INSERT OR
// REPLACE lets a seed override a key the profile already holds: {"gold", 25} replaces an existing
// gold row or adds one.
void writeValues(const fs::path& file, const std::vector<std::pair<std::string, int>>& values) {
    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_CREATE a missing profile is an error here rather than a new, empty
    // database without the prefs table.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and that handle still has to
        // be closed.
        sqlite3_close_v2(db);
        throw std::runtime_error("cannot open " + file.string() + " to seed it");
    }
    std::string sql = "BEGIN;";
    for (const auto& [key, value] : values)
        sql += "INSERT OR REPLACE INTO prefs (key, value) VALUES ('" + key + "', " + std::to_string(value) +
               ");";
    sql += "COMMIT;";
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    // Copied before closing, because the message's memory belongs to the connection.
    const std::string error = sqlite3_errmsg(db);
    sqlite3_close_v2(db);
    if (rc != SQLITE_OK) throw std::runtime_error("cannot seed " + file.string() + ": " + error);
}

// Each record in the trace is three fields: a number, a call and a path. The number is dropped and
// the path cut to its file name, so "7 pwrite64 /tmp/x/profile.db-wal" becomes "pwrite64
// profile.db-wal", which does not depend on the scratch directory.
std::vector<std::string> readCalls(const fs::path& trace) {
    std::vector<std::string> calls;
    std::ifstream in(trace);
    std::string number;
    std::string call;
    std::string path;
    while (in >> number >> call >> path) calls.push_back(call + " " + fs::path(path).filename().string());
    return calls;
}

std::vector<std::string> joined(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// A missing or empty report leaves -1, which equals no trace length, so the comparison in
// reference() fails instead of taking it for zero calls.
long readCount(const fs::path& report) {
    long count = -1;
    std::ifstream(report) >> count;
    return count;
}

}  // namespace

// random_ reads settings_.seed, not the moved-from parameter, and so relies on settings_ being
// declared before it. setup_.startState stays unset here; run() fills it from the first reference.
KillCampaign::KillCampaign(Settings settings) : settings_(std::move(settings)), random_(settings_.seed) {
    setup_.game = settings_.game;
    setup_.shim = settings_.shim;
    setup_.reopenArgs = kStart;
}

KillFigures KillCampaign::run(std::ostream& out) {
    fs::create_directories(settings_.work);
    // The base directory is a path nothing here creates, so the game has to make its own profile.
    // The returned reference stays good while targets_ grows, because the vector holds pointers to
    // the targets.
    const KillTarget& freshStart =
        reference({"start of a fresh profile", kStart, {}}, settings_.work / "fresh", out);
    setup_.startState = freshStart.after;
    Values veteranValues = kEpisode;
    veteranValues.insert(veteranValues.end(), kVeteran.begin(), kVeteran.end());
    // The seeded homes are copies of what the fresh start left, so the prefs table that
    // writeValues() needs is already there.
    const fs::path veteran = seededHome("veteran", freshStart.leftHome, veteranValues);
    const fs::path beginner = seededHome("beginner", freshStart.leftHome, kEpisode);
    reference({"start of an existing profile", kStart, {}}, veteran, out);
    const std::vector<const KillTarget*> plays = levelPlays(beginner, veteran, out);
    const std::vector<const KillTarget*> economy =
        economyTargets(seededHome("spender", freshStart.leftHome, economySeed()), out);

    std::vector<KillTrial> trials;
    // Every target is swept, the two starts included, while the random kills below draw only on
    // the level plays or the economy plays. With 50 recorded calls in all and the default settings
    // that makes 50 + 40 + 40 = 130 trials.
    for (const std::unique_ptr<KillTarget>& target : targets_) sweep(*target, trials);
    randomKills(plays, settings_.randomKills, trials);
    randomKills(economy, settings_.economyKills, trials);
    out << trials.size() << " trials on " << settings_.jobs << " jobs\n";

    KillFigures figures;
    // Counts the unkilled runs only; KillFigures::add() counts the runs of each trial.
    figures.addRuns(static_cast<int>(targets_.size()));
    for (const KillTrial::Result& result : runAll(trials)) figures.add(result);
    return figures;
}

// Both levels, each won and the street also lost; the scripts check absolute sums, so they play a
// profile without earnings.
std::vector<const KillTarget*> KillCampaign::levelPlays(const fs::path& beginner, const fs::path& veteran,
                                                        std::ostream& out) {
    const std::vector<std::string> rooftop = {"--headless", "--scene", "Kill 2 Gangster On RoofTop", "--seed",
                                              "1"};
    const std::vector<std::string> street = {"--headless", "--scene", "Save Woman Before Get Killed",
                                             "--seed", "1"};
    const std::string win = (settings_.scripts / "rooftop_win.input").string();
    const std::string loss = (settings_.scripts / "street_loss.input").string();
    // Braced initialisers are evaluated left to right, so the plays are recorded in this order
    // and, after the two starts, use reference-2 to reference-5.
    return {
        &reference({"rooftop win (script)", joined(rooftop, {"--input", win}), kWinChanges}, beginner, out),
        &reference({"street loss (script)", joined(street, {"--input", loss}), {"money", "EarnMoney"}},
                   beginner, out),
        &reference({"rooftop win (bot)", joined(rooftop, {"--bot", "--quit-after", "30"}), kWinChanges},
                   veteran, out),
        &reference({"street win (bot)", joined(street, {"--bot", "--quit-after", "60"}), kWinChanges},
                   veteran, out),
    };
}

// Each purchase, upgrade and claim of the menus, played by its script from the seeded spender.
std::vector<const KillTarget*> KillCampaign::economyTargets(const fs::path& seeded, std::ostream& out) {
    std::vector<const KillTarget*> plays;
    // Passing the play's accounts makes reference() attach a ledger and drop the rules for level
    // play.
    for (const EconomyPlay& play : economyPlays(settings_.assets, settings_.scripts))
        plays.push_back(&reference({play.name, play.args, play.mustChange}, seeded, out, &play.accounts));
    return plays;
}

// An unkilled run of the play, counted and traced.
const KillTarget& KillCampaign::reference(const Play& play, const fs::path& baseHome, std::ostream& out,
                                          const ConservationCheck::Accounts* accounts) {
    // Numbered by the targets recorded so far: the first play gets reference-0, the next
    // reference-1.
    const fs::path dir = settings_.work / ("reference-" + std::to_string(targets_.size()));
    const fs::path home = dir / "left";
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::error_code missing;
    // The play runs on a copy, so baseHome stays as it was for the trials that start from it
    // later. A base that does not exist is no error: nothing is copied and the game starts without
    // a profile.
    if (fs::exists(baseHome, missing)) fs::copy(baseHome, home, fs::copy_options::recursive);

    GameProcess::Request request;
    request.argv = {settings_.game.string()};
    request.argv.insert(request.argv.end(), play.args.begin(), play.args.end());
    request.argv.insert(request.argv.end(), {"--profile", (home / kProfileFileName).string()});
    // The shim writes its trace and its count beside the home rather than in it, so neither ends
    // up in the profile directory that later homes are copied from.
    request.environment = {"LD_PRELOAD=" + settings_.shim.string(), "KILLSHIM_DIR=" + home.string(),
                           "KILLSHIM_TRACE=" + (dir / "calls").string(),
                           "KILLSHIM_REPORT=" + (dir / "count").string()};
    request.log = (dir / "play.log").string();
    const GameProcess::Outcome outcome = GameProcess::run(request);
    if (!outcome.exitedCleanly())
        throw std::runtime_error("the unkilled run of " + play.name + " failed; see " + request.log);

    std::vector<std::string> calls = readCalls(dir / "calls");
    // The kill numbers are drawn from the trace's length, so a trace that disagrees with the
    // shim's own count would aim kills at the wrong calls.
    if (readCount(dir / "count") != static_cast<long>(calls.size()))
        throw std::runtime_error("the shim's count and trace of " + play.name + " disagree; see " +
                                 dir.string());
    ProfileState before = ProfileState::read(baseHome / kProfileFileName);
    ProfileState after = ProfileState::read(home / kProfileFileName);
    for (const std::string& key : play.mustChange)
        if (before.value(key) == after.value(key))
            throw std::runtime_error("the unkilled run of " + play.name + " left " + key + " as it was");
    // A level's payout moves gold and money together; in the menus each purchase and claim moves its own,
    // which the ledger weighs.
    const TransitionCheck::Rules rules = accounts ? TransitionCheck::Rules{} : gameRules();
    // Allocated on its own so that its address survives growth of targets_; trials and the lists
    // of plays keep pointers or references to it. The initialisers follow the order of
    // KillTarget's fields.
    auto target = std::make_unique<KillTarget>(
        KillTarget{play.name, play.args, baseHome, home, before, after, readCalls(dir / "calls"),
                   outcome.seconds, TransitionCheck(rules, before, after), std::nullopt});
    if (accounts) {
        target->ledger.emplace(*accounts, before);
        // The unkilled result must balance first, or every trial of this play would be measured
        // against a ledger that is already off. The first disagreement ends the campaign.
        for (const std::string& disagreement : target->ledger->check(after).disagreements)
            throw std::runtime_error("the unkilled run of " + play.name +
                                     " does not balance: " + disagreement);
    }
    out << "  " << target->name << ": " << target->calls.size() << " file-changing calls in "
        << outcome.seconds << " s\n";
    targets_.push_back(std::move(target));
    return *targets_.back();
}

fs::path KillCampaign::seededHome(const std::string& name, const fs::path& from, const Values& values) const {
    const fs::path home = settings_.work / name;
    // Clears what an earlier campaign in the same work directory left, so that old files do not
    // mix with the copy.
    fs::remove_all(home);
    fs::copy(from, home, fs::copy_options::recursive);
    writeValues(home / kProfileFileName, values);
    return home;
}

void KillCampaign::sweep(const KillTarget& target, std::vector<KillTrial>& trials) const {
    // Call numbers start at 1 and include the last one: three recorded calls give trials killed
    // before calls 1, 2 and 3.
    for (long n = 1; n <= static_cast<long>(target.calls.size()); ++n)
        trials.emplace_back(setup_, target, n, std::nullopt);
}

// Half the kills land before a random file-changing call, half at a random wall-clock moment.
void KillCampaign::randomKills(const std::vector<const KillTarget*>& targets, int kills,
                               std::vector<KillTrial>& trials) {
    // The empty check also keeps targets.size() - 1 from wrapping round to a huge index. All draws
    // happen here, on one thread before the workers start, so random_ needs no lock.
    for (int i = 0; i < kills && !targets.empty(); ++i) {
        const KillTarget& target =
            *targets[std::uniform_int_distribution<size_t>(0, targets.size() - 1)(random_)];
        // A target without recorded calls has no call to aim at, so it gets a delay whichever way
        // the coin falls.
        if (std::bernoulli_distribution(0.5)(random_) && !target.calls.empty()) {
            const long calls = static_cast<long>(target.calls.size());
            trials.emplace_back(setup_, target, std::uniform_int_distribution<long>(1, calls)(random_),
                                std::nullopt);
        } else {
            trials.emplace_back(setup_, target, std::nullopt,
                                std::uniform_real_distribution<double>(0.0, target.seconds)(random_));
        }
    }
}

std::vector<KillTrial::Result> KillCampaign::runAll(const std::vector<KillTrial>& trials) const {
    // Sized up front so that each worker writes only to its own trial's slot; no lock is needed,
    // and the results keep the order of the trials whichever finishes first.
    std::vector<KillTrial::Result> results(trials.size());
    std::atomic<size_t> next{0};
    auto worker = [&] {
        // fetch_add hands each index to one worker only, which also gives each trial a directory
        // of its own. With 3 trials and 4 workers, the worker that draws 3 stops at once.
        for (size_t i; (i = next.fetch_add(1)) < trials.size();)
            results[i] = trials[i].run(settings_.work / ("trial-" + std::to_string(i)));
    };
    std::vector<std::jthread> workers;
    for (int j = 0; j < settings_.jobs; ++j) workers.emplace_back(worker);
    // Destroying a jthread joins it, so every slot is filled before results is returned.
    workers.clear();
    return results;
}
