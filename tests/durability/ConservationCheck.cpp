/*
 * Decides whether the currency changes between two profiles can be paid for by the purchases,
 * upgrades, claims, offers, sales and wheel steps the accounts allow. check() takes the currency
 * differences, ways() asks one method per kind of account how its keys can have got from the old
 * profile to the new one, and addsUp() looks for a combination of those ways whose amounts equal
 * the differences. An empty list of ways means the change is impossible, while a blank Way means
 * nothing happened, so the two must be kept apart.
 */
#include "ConservationCheck.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>
#include <tuple>

namespace {

std::string shown(const std::optional<std::string>& value) { return value ? *value : "(missing)"; }

// A day is 86,400 seconds of 10,000,000 ticks, 864,000,000,000 in all; the ull suffixes matter
// because that product does not fit a 32-bit int.
constexpr unsigned long long kTicksPerDay = 86400ull * 10000000ull;

// A claim's time stamp: local clock ticks, 100 ns each, as decimal text.
std::optional<unsigned long long> stampTicks(const std::optional<std::string>& value) {
    constexpr std::string_view kText = "text:";
    if (!value || !value->starts_with(kText)) return std::nullopt;
    unsigned long long ticks = 0;
    const char* begin = value->data() + kText.size();
    const char* end = value->data() + value->size();
    const auto [stop, error] = std::from_chars(begin, end, ticks);
    // from_chars stops at the first character that is no digit, so "12x" would read as 12 if the
    // stop were not compared with the end. An empty text, a minus sign and a number too large for
    // the type are refused too.
    if (begin == end || error != std::errc() || stop != end) return std::nullopt;
    return ticks;
}

std::string signedNumber(long long number) { return (number > 0 ? "+" : "") + std::to_string(number); }

std::string movedText(const std::map<std::string, long long>& moved) {
    std::string text;
    // The map is sorted by currency, which keeps the text the same from run to run; an amount of 0
    // is listed as well.
    for (const auto& [currency, amount] : moved)
        text += (text.empty() ? "" : ", ") + currency + " " + signedNumber(amount);
    return text.empty() ? "nothing" : text;
}

}  // namespace

ConservationCheck::ConservationCheck(Accounts accounts, ProfileState before)
    : accounts_(std::move(accounts)), before_(std::move(before)) {
    // These loops must run in the order of the add() calls in ways(), because describe() pairs
    // keys_[i] with accounts[i]; changing one order alone would put wrong names into the messages.
    for (const Purchase& account : accounts_.purchases) keys_.push_back(account.flag);
    for (const Levels& account : accounts_.levels) keys_.push_back(account.level);
    for (const Claim& account : accounts_.claims) keys_.push_back(account.stamp);
    for (const Offer& account : accounts_.offers) keys_.push_back(account.counter);
    for (const Sale& account : accounts_.sales)
        keys_.push_back("sales of " + account.item + " for " + std::to_string(account.price) + " " +
                        account.currency);
    for (const Wheel& account : accounts_.wheels) keys_.push_back("wheel of " + account.pending);
}

std::set<std::string> ConservationCheck::judgedKeys() const {
    // Purchase flags are left out: purchase() accepts only the old value or 1, so a check of each
    // value as old or new can still cover them.
    std::set<std::string> keys(accounts_.currencies.begin(), accounts_.currencies.end());
    for (const Levels& account : accounts_.levels) keys.insert(account.level);
    for (const Claim& account : accounts_.claims) keys.insert(account.stamp);
    for (const Offer& account : accounts_.offers) keys.insert(account.counter);
    for (const Sale& account : accounts_.sales) keys.insert(account.item);
    for (const Wheel& account : accounts_.wheels)
        keys.insert({account.stamp, account.granted, account.pending, account.counter});
    return keys;
}

ConservationCheck::Result ConservationCheck::check(const ProfileState& seen) const {
    Result result;
    std::map<std::string, long long> moved;
    for (const std::string& currency : accounts_.currencies) {
        const std::optional<long long> old = before_.integer(currency);
        const std::optional<long long> now = seen.integer(currency);
        // Without a number on both sides there is no difference to explain, so the check ends here
        // with accountsChecked still 0.
        if (!old || !now) {
            result.disagreements.push_back(currency + " is " + shown(seen.value(currency)) + ", no number");
            return result;
        }
        moved[currency] = *now - *old;
    }
    const std::vector<Ways> accounts = ways(seen, result);
    // This return must come before addsUp() and describe(), which read the first way of each
    // account and would run past the end of an empty list.
    if (!result.disagreements.empty()) return result;
    if (!addsUp(accounts, moved)) result.disagreements.push_back(describe(accounts, moved));
    return result;
}

std::vector<ConservationCheck::Ways> ConservationCheck::ways(const ProfileState& seen, Result& result) const {
    // In the order of keys_.
    std::vector<Ways> all;
    auto add = [&](Ways found, const std::string& key, const char* kind) {
        ++result.accountsChecked;
        if (found.empty())
            result.disagreements.push_back(key + " went from " + shown(before_.value(key)) + " to " +
                                           shown(seen.value(key)) + ", which no " + kind + " does");
        // An empty list is stored too, so that the positions stay in step with keys_.
        all.push_back(std::move(found));
    };
    for (const Purchase& account : accounts_.purchases)
        add(purchase(account, seen), account.flag, "purchase");
    for (const Levels& account : accounts_.levels) add(levels(account, seen), account.level, "upgrade");
    for (const Claim& account : accounts_.claims) add(claim(account, seen), account.stamp, "claim");
    for (const Offer& account : accounts_.offers) add(offer(account, seen), account.counter, "watched video");
    for (const Sale& account : accounts_.sales) add(sale(account, seen), account.item, "sale");
    for (const Wheel& account : accounts_.wheels) add(wheel(account, seen), account.pending, "spin");
    return all;
}

ConservationCheck::Ways ConservationCheck::purchase(const Purchase& account, const ProfileState& seen) const {
    const std::optional<long long> old = before_.integer(account.flag);
    const std::optional<long long> now = seen.integer(account.flag);
    if (!old || !now) return {};
    if (*old == *now) return {Way{}};
    // Only a change to 1 is a purchase: a flag going from 1 to 0 or from 0 to 2 gets no way at
    // all.
    if (*now != 1) return {};
    return {Way{{{account.currency, -account.price}}, account.flag + " bought"}};
}

ConservationCheck::Ways ConservationCheck::levels(const Levels& account, const ProfileState& seen) const {
    const std::optional<long long> old = before_.integer(account.level);
    const std::optional<long long> now = seen.integer(account.level);
    if (!old || !now || *now < *old || *now > account.most) return {};
    if (*now == *old) return {Way{}};
    // Going from level 1 to 3 at a price of 500 is 2 steps and moves the currency by -1000.
    const long long steps = *now - *old;
    return {Way{{{account.currency, -steps * account.price}},
                account.level + " raised by " + std::to_string(steps)}};
}

ConservationCheck::Ways ConservationCheck::claim(const Claim& account, const ProfileState& seen) const {
    const std::optional<std::string> stamp = seen.value(account.stamp);
    // The raw values are compared, so a stamp missing from both profiles counts as unchanged and
    // need not be readable as ticks.
    if (stamp == before_.value(account.stamp)) return {Way{}};
    const std::optional<unsigned long long> ticks = stampTicks(stamp);
    // A removed or unreadable stamp is no claim; the test for prizes also keeps the modulo below
    // from dividing by zero.
    if (!ticks || account.prizes.empty()) return {};
    // With two prizes, 9504000000000 ticks are day 11, and 11 % 2 picks the second one. A single
    // prize is picked on any day, as the remainder is then 0.
    const Prize& prize = account.prizes[(*ticks / kTicksPerDay) % account.prizes.size()];
    return {Way{{{prize.currency, prize.amount}}, account.stamp + " claimed"}};
}

// Every number of videos the play may have counted that leaves the counter as seen.
ConservationCheck::Ways ConservationCheck::offer(const Offer& account, const ProfileState& seen) const {
    const std::optional<long long> old = before_.integer(account.counter);
    const std::optional<long long> now = seen.integer(account.counter);
    if (!old || !now) return {};
    Ways found;
    long long count = *old;
    long long paid = 0;
    for (int watched = 0; watched <= account.watches; ++watched) {
        // The increment runs only from the first video on, so round 0 tests the old counter as it
        // was. With need 3, an old counter of 1 and two videos, the count goes 1, 2, then 3, which
        // becomes 0 with one reward paid.
        if (watched > 0 && ++count >= account.need) {
            count = 0;
            ++paid;
        }
        // The search goes on after a match, because a counter can return to the same value: with
        // need 1 and a counter at 0, no video, one and two all leave 0 but pay differently.
        if (count != *now) continue;
        Way way;
        if (watched > 0) way.text = account.counter + " counted " + std::to_string(watched) + " videos";
        if (paid > 0) way.moved[account.currency] = paid * account.reward;
        found.push_back(way);
    }
    return found;
}

ConservationCheck::Ways ConservationCheck::sale(const Sale& account, const ProfileState& seen) const {
    auto sold = [&](long long count) {
        Way way;
        if (count == 0) return way;
        way.moved[account.currency] -= count * account.price;
        if (isCurrency(account.item)) way.moved[account.item] += count * account.amount;
        way.text = account.item + " sold " + std::to_string(count) + " times";
        return way;
    };
    Ways found;
    // Other accounts may move this currency too, so its difference does not tell the number of
    // sales; every count from 0 to most becomes a way, and addsUp() settles which one fits.
    if (isCurrency(account.item)) {
        for (int count = 0; count <= account.most; ++count) found.push_back(sold(count));
        return found;
    }
    const std::optional<long long> old = before_.integer(account.item);
    const std::optional<long long> now = seen.integer(account.item);
    if (!old || !now || account.amount <= 0) return {};
    const long long gained = *now - *old;
    // The gain must be a whole number of packs: at 10 per sale, a gain of 10 is one sale, and 15
    // fits none. The test of amount above keeps the division from meeting a zero.
    if (gained < 0 || gained % account.amount != 0 || gained / account.amount > account.most) return {};
    return {sold(gained / account.amount)};
}

// Every state the wheel reaches within its steps from the profile before; those that leave it as seen are
// the ways it can have gone, each with the prizes claimed on the way.
ConservationCheck::Ways ConservationCheck::wheel(const Wheel& account, const ProfileState& seen) const {
    // What was paid is part of the ordering, so two paths that end on the same keys with different
    // prizes stay separate states in the set.
    struct State {
        bool stamped = false;
        long long granted = 0;
        long long pending = 0;
        long long counter = 0;
        std::map<std::string, long long> paid;
        auto key() const { return std::tie(stamped, granted, pending, counter, paid); }
        bool operator<(const State& other) const { return key() < other.key(); }
    };
    const auto size = static_cast<long long>(account.cycle.size());
    const std::optional<long long> granted = before_.integer(account.granted);
    const std::optional<long long> pending = before_.integer(account.pending);
    const std::optional<long long> counter = before_.integer(account.counter);
    if (!granted || !pending || !counter || size == 0) return {};
    std::set<State> reached = {State{false, *granted, *pending, *counter, {}}};
    std::vector<State> frontier(reached.begin(), reached.end());
    for (int step = 0; step < account.steps; ++step) {
        std::vector<State> next;
        for (const State& from : frontier) {
            std::vector<State> moves;
            // The gate opens only while no spin is granted and no prize waits; it is the one move
            // that sets stamped.
            if (from.granted == 0 && from.pending == 0)
                moves.push_back({true, 1, 0, from.counter, from.paid});
            if (from.granted > 0 && from.pending == 0) {
                const long long drawn = from.counter < 0 || from.counter >= size ? 0 : from.counter;
                // Pending holds the place plus 1 so that 0 can mean no prize. A counter of 1 draws
                // the second prize and leaves both at 2; a counter that reaches the cycle's size
                // starts from 0 at the next draw.
                moves.push_back({from.stamped, 0, drawn + 1, drawn + 1, from.paid});
            }
            if (from.pending >= 1 && from.pending <= size) {
                State paid = from;
                const Prize& prize = account.cycle[static_cast<size_t>(from.pending - 1)];
                paid.paid[prize.currency] += prize.amount;
                paid.pending = 0;
                moves.push_back(paid);
            }
            // A state met before is not followed again: it was first reached in no more steps, so
            // its moves have already been covered. All states stay in reached, which lets a play
            // that stopped between two steps match.
            for (const State& move : moves)
                if (reached.insert(move).second) next.push_back(move);
        }
        frontier = std::move(next);
    }
    const bool stamped = seen.value(account.stamp) != before_.value(account.stamp);
    if (stamped && !stampTicks(seen.value(account.stamp))) return {};
    Ways found;
    for (const State& state : reached) {
        // An empty optional equals no number, so a key that cannot be read as an integer matches
        // no state.
        if (state.stamped != stamped || seen.integer(account.granted) != state.granted ||
            seen.integer(account.pending) != state.pending || seen.integer(account.counter) != state.counter)
            continue;
        Way way{state.paid, {}};
        if (!state.paid.empty()) way.text = account.pending + " paid";
        found.push_back(way);
    }
    return found;
}

bool ConservationCheck::isCurrency(const std::string& key) const {
    return std::find(accounts_.currencies.begin(), accounts_.currencies.end(), key) !=
           accounts_.currencies.end();
}

// Tries every combination of the accounts' ways; a play's accounts rarely have more than a few each.
bool ConservationCheck::addsUp(const std::vector<Ways>& accounts,
                               const std::map<std::string, long long>& moved) const {
    // pick holds one index per account and counts up like an odometer. With lists of 1 and 2 ways
    // it goes (0, 0), (0, 1) and then runs out. The number of rounds is the product of the list
    // sizes, so accounts with many ways multiply the work.
    std::vector<size_t> pick(accounts.size(), 0);
    while (true) {
        std::map<std::string, long long> explained;
        // moved has an entry for each currency, even an unchanged one, and map equality compares
        // the keys too; without these zeros, a currency that no way touches would make the maps
        // differ.
        for (const std::string& currency : accounts_.currencies) explained[currency] = 0;
        for (size_t i = 0; i < accounts.size(); ++i)
            for (const auto& [currency, amount] : accounts[i][pick[i]].moved) explained[currency] += amount;
        if (explained == moved) return true;
        size_t i = 0;
        while (i < accounts.size() && ++pick[i] == accounts[i].size()) pick[i++] = 0;
        if (i == accounts.size()) return false;
    }
}

// Names what the keys show; an account that can have gone several ways is named with their number.
std::string ConservationCheck::describe(const std::vector<Ways>& accounts,
                                        const std::map<std::string, long long>& moved) const {
    std::string changes;
    auto add = [&](const std::string& text) { changes += (changes.empty() ? "" : "; ") + text; };
    for (size_t i = 0; i < accounts.size(); ++i) {
        // Which of several ways was taken is unknown here, so no single one is quoted; an account
        // whose only way is blank did not change and is left out.
        if (accounts[i].size() > 1) {
            add(keys_[i] + " can have gone " + std::to_string(accounts[i].size()) + " ways");
        } else if (!accounts[i].front().text.empty()) {
            add(accounts[i].front().text + " (" + movedText(accounts[i].front().moved) + ")");
        }
    }
    return "the currencies moved " + movedText(moved) +
           ", which the changes found do not pay for: " + (changes.empty() ? "none" : changes);
}
