/*
 * Runs one trial: copies the target's starting home, plays it with a kill set, reads the profile
 * left behind, starts the game on it again and judges both states. run() drives the private steps
 * and passes one Result through them, each adding its findings. The state as left must be read
 * before the reopening start, which works on the same home. If the Result is faulty in the end,
 * the trial's directory is kept for inspection; otherwise it is deleted.
 */
#include "KillTrial.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "GameProcess.h"

namespace fs = std::filesystem;

namespace {

// A target that starts without a profile has no base home; nothing is copied then, and the game
// starts as it did in the unkilled run.
void copyHome(const fs::path& from, const fs::path& to) {
    std::error_code missing;
    if (fs::exists(from, missing)) fs::copy(from, to, fs::copy_options::recursive);
}

std::vector<std::string> gameArgv(const fs::path& game, const std::vector<std::string>& args,
                                  const fs::path& profile) {
    std::vector<std::string> argv{game.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    argv.insert(argv.end(), {"--profile", profile.string()});
    return argv;
}

// Skips empty lines, so a log ending in blank lines still yields its last message for the refusal
// text.
std::string lastLine(const fs::path& log) {
    std::ifstream in(log);
    std::string line;
    std::string last;
    while (std::getline(in, line))
        if (!line.empty()) last = line;
    return last;
}

std::string shown(const std::optional<std::string>& value) { return value ? *value : "(missing)"; }

}  // namespace

bool KillTrial::Result::faulty() const {
    return missed || runFailed || refused || !judged.strays.empty() || !judged.torn.empty() ||
           !lost.empty() || !unbalanced.empty();
}

// Keeps references, so the setup and the target must outlive the trial. One of the two kill
// settings has to be given, since describe() reads the delay whenever there is no call number.
KillTrial::KillTrial(const Setup& setup, const KillTarget& target, std::optional<long> killAt,
                     std::optional<double> killAfterSeconds)
    : setup_(setup), target_(target), killAt_(killAt), killAfterSeconds_(killAfterSeconds) {}

KillTrial::Result KillTrial::run(const fs::path& dir) const {
    Result result;
    result.play = target_.name;
    result.description = describe();
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path home = dir / "home";
    copyHome(target_.baseHome, home);

    GameProcess::Request play;
    play.argv = gameArgv(setup_.game, target_.args, home / kProfileFileName);
    play.environment = {"LD_PRELOAD=" + setup_.shim.string(), "KILLSHIM_DIR=" + home.string()};
    // Without this variable the shim is still loaded, but the kill is left to the parent's delay.
    if (killAt_) play.environment.push_back("KILLSHIM_KILL_AT=" + std::to_string(*killAt_));
    play.killAfterSeconds = killAfterSeconds_;
    play.log = (dir / "play.log").string();
    const GameProcess::Outcome outcome = GameProcess::run(play);
    result.killed = outcome.killed;
    result.byParent = outcome.killed && !killAt_;
    // A clean exit means the kill did not come. That is expected with a delay that outlasts the
    // run, but counts as missed when a call number was set, because the unkilled run did reach
    // that call.
    result.endedFirst = outcome.exitedCleanly();
    result.missed = result.endedFirst && killAt_.has_value();
    result.runFailed = !outcome.killed && !outcome.exitedCleanly();

    const ProfileState seen = ProfileState::readCopy(home / kProfileFileName, dir / "as-left");
    reopen(dir, result);
    judge(seen, ProfileState::read(home / kProfileFileName), result);
    if (result.faulty()) {
        result.keptAt = dir;
    } else {
        fs::remove_all(dir);
    }
    return result;
}

std::string KillTrial::describe() const {
    std::ostringstream text;
    text << target_.name << ": ";
    if (killAt_) {
        // Call numbers start at 1 and the list at 0, so call 3 is calls[2].
        const auto index = static_cast<size_t>(*killAt_ - 1);
        text << "killed before call " << *killAt_ << " of " << target_.calls.size();
        if (index < target_.calls.size()) text << " (" << target_.calls[index] << ")";
    } else {
        text << "killed after " << *killAfterSeconds_ << " s of " << target_.seconds;
    }
    return text.str();
}

// Sets neither the shim nor a kill, so a start that does not exit cleanly is the game refusing the
// profile.
void KillTrial::reopen(const fs::path& dir, Result& result) const {
    GameProcess::Request start;
    start.argv = gameArgv(setup_.game, setup_.reopenArgs, dir / "home" / kProfileFileName);
    start.log = (dir / "reopen.log").string();
    const GameProcess::Outcome outcome = GameProcess::run(start);
    if (outcome.exitedCleanly()) return;
    result.refused = true;
    result.refusal = "exit " + std::to_string(outcome.exitCode) + ": " + lastLine(start.log);
}

void KillTrial::judge(const ProfileState& seen, const ProfileState& reopened, Result& result) const {
    if (reopened.status() != ProfileState::Status::Read) {
        result.refused = true;
        // Keeps the reason reopen() already gave, which holds the exit code and the log's last
        // line.
        if (result.refusal.empty()) result.refusal = "unreadable after reopening: " + reopened.error();
    }
    result.unreadable = seen.status() == ProfileState::Status::Unreadable;
    // Nothing could be read as the kill left it, so the reopened profile is judged instead. Keys
    // that a start writes are ignored, since their values may come from the reopening rather than
    // the play. The comparison for lost values is skipped, having no earlier state to use.
    if (result.unreadable) {
        std::set<std::string> startKeys;
        for (const auto& [key, value] : setup_.startState.values()) startKeys.insert(key);
        judgeValues(reopened, startKeys, result);
        return;
    }
    judgeValues(seen, {}, result);
    if (result.endedFirst && !sameAsUnkilled(seen))
        result.judged.strays.push_back(
            "a run the kill never reached left another profile than the unkilled one");
    // A refused profile is already a fault; listing its values as lost as well would only repeat
    // it.
    if (!result.refused) result.lost = lostOnReopen(seen, reopened);
}

void KillTrial::judgeValues(const ProfileState& seen, const std::set<std::string>& ignored,
                            Result& result) const {
    std::set<std::string> leftOut = ignored;
    if (target_.ledger) {
        ConservationCheck::Result weighed = target_.ledger->check(seen);
        result.accountsChecked = weighed.accountsChecked;
        result.unbalanced = std::move(weighed.disagreements);
        // Keys the ledger weighs are left out of the old-or-new check, because it judges them by
        // their balance instead.
        leftOut.merge(target_.ledger->judgedKeys());
    }
    result.judged = target_.check.check(seen, leftOut);
}

// A run the kill never reached must leave what the unkilled one left; what the ledger judges (a claim's
// stamp is the moment of that run's claim) only has to balance.
bool KillTrial::sameAsUnkilled(const ProfileState& seen) const {
    if (!target_.ledger) return seen.values() == target_.after.values();
    std::map<std::string, std::string> left = seen.values();
    std::map<std::string, std::string> unkilled = target_.after.values();
    // Erased from both sides, so the maps are compared on the remaining keys alone.
    for (const std::string& key : target_.ledger->judgedKeys()) {
        left.erase(key);
        unkilled.erase(key);
    }
    return left == unkilled;
}

// A start writes its own few keys; every other value must come through it as it was left.
std::vector<std::string> KillTrial::lostOnReopen(const ProfileState& seen,
                                                 const ProfileState& reopened) const {
    // Takes the keys of both states, so a value that appears only after reopening is noticed as
    // well as one that vanished.
    std::set<std::string> keys;
    for (const ProfileState* state : {&seen, &reopened})
        for (const auto& [key, value] : state->values()) keys.insert(key);
    std::vector<std::string> lost;
    for (const std::string& key : keys) {
        // A key the start writes itself must end with the start's value, any other with the value
        // seen before. If the start writes 0 for a key that stood at 70, 0 is expected; a key it
        // does not write that stood at 25 must still be 25.
        const ProfileState& expected = setup_.startState.value(key) ? setup_.startState : seen;
        if (reopened.value(key) == expected.value(key)) continue;
        lost.push_back(key + " was " + shown(seen.value(key)) + " before reopening, " +
                       shown(reopened.value(key)) + " after");
    }
    return lost;
}
