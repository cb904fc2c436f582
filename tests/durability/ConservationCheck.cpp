#include "ConservationCheck.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace {

std::string shown(const std::optional<std::string>& value) { return value ? *value : "(missing)"; }

// A claim's time stamp: local clock ticks as decimal text.
bool isStamp(const std::optional<std::string>& value) {
    constexpr std::string_view kText = "text:";
    if (!value || !value->starts_with(kText) || value->size() == kText.size()) return false;
    return std::all_of(value->begin() + kText.size(), value->end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

std::string signedNumber(long long number) { return (number > 0 ? "+" : "") + std::to_string(number); }

std::string movedText(const std::map<std::string, long long>& moved) {
    std::string text;
    for (const auto& [currency, amount] : moved)
        text += (text.empty() ? "" : ", ") + currency + " " + signedNumber(amount);
    return text.empty() ? "nothing" : text;
}

}  // namespace

ConservationCheck::ConservationCheck(Accounts accounts, ProfileState before)
    : accounts_(std::move(accounts)), before_(std::move(before)) {
    for (const Purchase& account : accounts_.purchases) keys_.push_back(account.flag);
    for (const Levels& account : accounts_.levels) keys_.push_back(account.level);
    for (const Claim& account : accounts_.claims) keys_.push_back(account.stamp);
    for (const Offer& account : accounts_.offers) keys_.push_back(account.counter);
    for (const Sale& account : accounts_.sales) keys_.push_back("sales of " + account.item);
}

std::set<std::string> ConservationCheck::judgedKeys() const {
    std::set<std::string> keys(accounts_.currencies.begin(), accounts_.currencies.end());
    for (const Levels& account : accounts_.levels) keys.insert(account.level);
    for (const Claim& account : accounts_.claims) keys.insert(account.stamp);
    for (const Offer& account : accounts_.offers) keys.insert(account.counter);
    for (const Sale& account : accounts_.sales) keys.insert(account.item);
    return keys;
}

ConservationCheck::Result ConservationCheck::check(const ProfileState& seen) const {
    Result result;
    std::map<std::string, long long> moved;
    for (const std::string& currency : accounts_.currencies) {
        const std::optional<long long> old = before_.integer(currency);
        const std::optional<long long> now = seen.integer(currency);
        if (!old || !now) {
            result.disagreements.push_back(currency + " is " + shown(seen.value(currency)) + ", no number");
            return result;
        }
        moved[currency] = *now - *old;
    }
    const std::vector<Ways> accounts = ways(seen, result);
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
        all.push_back(std::move(found));
    };
    for (const Purchase& account : accounts_.purchases)
        add(purchase(account, seen), account.flag, "purchase");
    for (const Levels& account : accounts_.levels) add(levels(account, seen), account.level, "upgrade");
    for (const Claim& account : accounts_.claims) add(claim(account, seen), account.stamp, "claim");
    for (const Offer& account : accounts_.offers) add(offer(account, seen), account.counter, "watched video");
    for (const Sale& account : accounts_.sales) add(sale(account, seen), account.item, "sale");
    return all;
}

ConservationCheck::Ways ConservationCheck::purchase(const Purchase& account, const ProfileState& seen) const {
    const std::optional<long long> old = before_.integer(account.flag);
    const std::optional<long long> now = seen.integer(account.flag);
    if (!old || !now) return {};
    if (*old == *now) return {Way{}};
    if (*now != 1) return {};
    return {Way{{{account.currency, -account.price}}, account.flag + " bought"}};
}

ConservationCheck::Ways ConservationCheck::levels(const Levels& account, const ProfileState& seen) const {
    const std::optional<long long> old = before_.integer(account.level);
    const std::optional<long long> now = seen.integer(account.level);
    if (!old || !now || *now < *old || *now > account.most) return {};
    if (*now == *old) return {Way{}};
    const long long steps = *now - *old;
    return {Way{{{account.currency, -steps * account.price}},
                account.level + " raised by " + std::to_string(steps)}};
}

ConservationCheck::Ways ConservationCheck::claim(const Claim& account, const ProfileState& seen) const {
    const std::optional<std::string> stamp = seen.value(account.stamp);
    if (stamp == before_.value(account.stamp)) return {Way{}};
    if (!isStamp(stamp)) return {};
    return {Way{{{account.currency, account.amount}}, account.stamp + " claimed"}};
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
        if (watched > 0 && ++count >= account.need) {
            count = 0;
            ++paid;
        }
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
    if (isCurrency(account.item)) {
        for (int count = 0; count <= account.most; ++count) found.push_back(sold(count));
        return found;
    }
    const std::optional<long long> old = before_.integer(account.item);
    const std::optional<long long> now = seen.integer(account.item);
    if (!old || !now || account.amount <= 0) return {};
    const long long gained = *now - *old;
    if (gained < 0 || gained % account.amount != 0 || gained / account.amount > account.most) return {};
    return {sold(gained / account.amount)};
}

bool ConservationCheck::isCurrency(const std::string& key) const {
    return std::find(accounts_.currencies.begin(), accounts_.currencies.end(), key) !=
           accounts_.currencies.end();
}

// Tries every combination of the accounts' ways; a play's accounts rarely have more than a few each.
bool ConservationCheck::addsUp(const std::vector<Ways>& accounts,
                               const std::map<std::string, long long>& moved) const {
    std::vector<size_t> pick(accounts.size(), 0);
    while (true) {
        std::map<std::string, long long> explained;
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
        if (accounts[i].size() > 1) {
            add(keys_[i] + " can have gone " + std::to_string(accounts[i].size()) + " ways");
        } else if (!accounts[i].front().text.empty()) {
            add(accounts[i].front().text + " (" + movedText(accounts[i].front().moved) + ")");
        }
    }
    return "the currencies moved " + movedText(moved) +
           ", which the changes found do not pay for: " + (changes.empty() ? "none" : changes);
}
