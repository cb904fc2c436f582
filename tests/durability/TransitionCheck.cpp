/*
 * Compares a profile, key by key, with two reference profiles and collects readable descriptions
 * of what fits neither. check() first places each key on the old or the new side, with a wider
 * range allowed for counters, and then looks at groups of keys for a mix of sides. Both steps rest
 * on side(), and both add to one Result, which stays without entries when nothing is wrong.
 */
#include "TransitionCheck.h"

#include <optional>

namespace {

std::string shown(const std::optional<std::string>& value) { return value ? *value : "(missing)"; }

std::string joined(const std::vector<std::string>& keys) {
    std::string text;
    for (const std::string& key : keys) text += (text.empty() ? "" : "+") + key;
    return text;
}

}  // namespace

TransitionCheck::TransitionCheck(Rules rules, ProfileState before, ProfileState after)
    : rules_(std::move(rules)), before_(std::move(before)), after_(std::move(after)) {}

TransitionCheck::Result TransitionCheck::check(const ProfileState& seen,
                                               const std::set<std::string>& ignored) const {
    // The union of all three profiles is walked, so a key that was lost and a key that appears
    // from nowhere are both judged.
    std::set<std::string> keys;
    for (const ProfileState* state : {&before_, &after_, &seen})
        for (const auto& [key, value] : state->values()) keys.insert(key);
    Result result;
    for (const std::string& key : keys) {
        if (ignored.contains(key)) continue;
        ++result.valuesChecked;
        if (side(key, seen) == Side::Neither && !betweenOldAndNew(key, seen))
            result.strays.push_back(stray(key, seen));
    }
    for (const std::vector<std::string>& group : rules_.wholeChanges) checkWhole(group, seen, result);
    return result;
}

// Missing equals missing here, so a key the run has yet to create counts as old. A key with the
// same value before and after is also old, never new.
TransitionCheck::Side TransitionCheck::side(const std::string& key, const ProfileState& seen) const {
    const std::optional<std::string> value = seen.value(key);
    if (value == before_.value(key)) return Side::Old;
    if (value == after_.value(key)) return Side::New;
    return Side::Neither;
}

bool TransitionCheck::betweenOldAndNew(const std::string& key, const ProfileState& seen) const {
    const bool counter = rules_.counters.contains(key);
    const bool restarting = rules_.restartingCounters.contains(key);
    // A missing value is turned away before integer() would read it as 0; otherwise a lost
    // restarting counter would pass as one just reset.
    if ((!counter && !restarting) || !seen.value(key)) return false;
    const std::optional<long long> value = seen.integer(key);
    // With 70 before and 110 after, a restarting counter may be 30, while a plain counter must be
    // at least 70.
    const std::optional<long long> low = restarting ? std::optional<long long>(0) : before_.integer(key);
    const std::optional<long long> high = after_.integer(key);
    return value && low && high && *low <= *value && *value <= *high;
}

std::string TransitionCheck::stray(const std::string& key, const ProfileState& seen) const {
    return key + " is " + shown(seen.value(key)) + ", old " + shown(before_.value(key)) + ", new " +
           shown(after_.value(key));
}

// Only a change the unkilled run makes to every key of the group is judged; a key that is neither old
// nor new has been reported on its own.
void TransitionCheck::checkWhole(const std::vector<std::string>& keys, const ProfileState& seen,
                                 Result& result) const {
    std::string sides;
    bool anyOld = false;
    bool anyNew = false;
    for (const std::string& key : keys) {
        // An unchanged key reads as old and would make a finished change look torn, so the whole
        // group is skipped.
        if (before_.value(key) == after_.value(key)) return;
        const Side found = side(key, seen);
        if (found == Side::Neither) return;
        anyOld = anyOld || found == Side::Old;
        anyNew = anyNew || found == Side::New;
        sides += (sides.empty() ? "" : ", ") + key + (found == Side::Old ? " old" : " new");
    }
    // With gold paid and money not, the entry reads "gold+money: gold new, money old".
    if (anyOld && anyNew) result.torn.push_back(joined(keys) + ": " + sides);
}
