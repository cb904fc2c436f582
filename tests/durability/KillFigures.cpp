/*
 * Adds up trial results into counters and a list of problem lines, from which come both the
 * printed summary and the verdict. add() is called once per trial and does all the counting for
 * it; print() and failed() only read what has gathered. One trial can add several problem lines,
 * so their number is not the number of faulty trials.
 */
#include "KillFigures.h"

#include <ostream>

namespace {

// Limits only what print() shows; problems() still returns every line.
constexpr size_t kProblemsShown = 25;

}  // namespace

void KillFigures::add(const KillTrial::Result& result) {
    // A trial runs the game twice: once to be killed and once to reopen the profile.
    runs_ += 2;
    ++trials_;
    kills_ += result.killed ? 1 : 0;
    // Adding 0 still creates the entry, so a play whose kills never landed is listed with 0 kills.
    killsByPlay_[result.play] += result.killed ? 1 : 0;
    killsByParent_ += result.byParent ? 1 : 0;
    endedFirst_ += result.endedFirst ? 1 : 0;
    missed_ += result.missed ? 1 : 0;
    runFailures_ += result.runFailed ? 1 : 0;
    valuesChecked_ += result.judged.valuesChecked;
    torn_ += static_cast<int>(result.judged.torn.size());
    strays_ += static_cast<int>(result.judged.strays.size());
    accountsChecked_ += result.accountsChecked;
    unbalanced_ += static_cast<int>(result.unbalanced.size());
    refused_ += result.refused ? 1 : 0;
    lost_ += static_cast<int>(result.lost.size());
    unreadable_ += result.unreadable ? 1 : 0;
    for (const std::string& torn : result.judged.torn) {
        // Groups by the text before the first colon, so "a: x" and "a: y" both count under "a"; a
        // text without a colon is its own group.
        ++tornByChange_[torn.substr(0, torn.find(':'))];
        note(result, "torn " + torn);
    }
    for (const std::string& stray : result.judged.strays) note(result, "neither old nor new: " + stray);
    for (const std::string& unbalanced : result.unbalanced) note(result, "unbalanced: " + unbalanced);
    for (const std::string& lost : result.lost) note(result, "lost on reopening: " + lost);
    if (result.refused) note(result, "refused afterwards: " + result.refusal);
    if (result.missed) note(result, "the run ended before its kill");
    if (result.runFailed) note(result, "the run failed on its own");
}

bool KillFigures::failed() const {
    // Trials that ended before a timed kill and profiles unreadable as left do not fail the
    // campaign: the first is a matter of timing, and the second is judged again after reopening.
    return torn_ > 0 || strays_ > 0 || unbalanced_ > 0 || refused_ > 0 || lost_ > 0 || missed_ > 0 ||
           runFailures_ > 0;
}

void KillFigures::note(const KillTrial::Result& result, const std::string& problem) {
    std::string line = result.description + ": " + problem;
    // keptAt is set only for faulty trials, the ones whose directory stays on disk.
    if (!result.keptAt.empty()) line += " [" + result.keptAt.string() + "]";
    problems_.push_back(line);
}

void KillFigures::print(std::ostream& out) const {
    // With 30 problems, 25 are printed and the next line says "... and 5 more".
    for (size_t i = 0; i < problems_.size() && i < kProblemsShown; ++i) out << "  " << problems_[i] << '\n';
    if (problems_.size() > kProblemsShown)
        out << "  ... and " << problems_.size() - kProblemsShown << " more\n";
    out << "runs: " << runs_ << '\n'
        << "kills: " << kills_ << " (" << kills_ - killsByParent_ << " before a file-changing call, "
        << killsByParent_ << " by the parent after a delay; " << endedFirst_ << " of " << trials_
        << " trials ended before their kill)\n";
    for (const auto& [play, kills] : killsByPlay_) out << "  " << play << ": " << kills << " kills\n";
    out << "values checked: " << valuesChecked_
        << ", purchase, upgrade and claim accounts weighed: " << accountsChecked_ << '\n'
        << "torn changes: " << torn_;
    // The first entry opens the bracket and the others follow a comma, giving for example "torn
    // changes: 3 (a 2, b 1)"; the bracket is closed below only if there was an entry.
    for (const auto& [change, count] : tornByChange_)
        out << (change == tornByChange_.begin()->first ? " (" : ", ") << change << " " << count;
    out << (tornByChange_.empty() ? "" : ")") << '\n'
        << "values neither old nor new: " << strays_ << '\n'
        << "currencies that disagree with what the profile holds: " << unbalanced_ << '\n'
        << "profiles refused afterwards: " << refused_ << '\n'
        << "values lost on reopening: " << lost_ << '\n'
        << "profiles unreadable as left (judged after reopening): " << unreadable_ << '\n'
        << "kills that never landed: " << missed_ << ", runs that failed on their own: " << runFailures_
        << '\n';
}
