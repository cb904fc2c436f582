#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "ProfileState.h"

// Judges the currencies of a profile left by an economy play: what the player holds must be what was paid
// for it. Each account turns the change of its own keys, from the profile before the play to the one
// seen, into what it cost or paid in each currency; the currencies' own changes must add up to one of the
// ways the accounts can have gone. Nothing is compared with the profile an unkilled run leaves, so a
// play that debits without granting is caught even when it is never killed.
class ConservationCheck {
public:
    // Owned once `flag` holds 1; buying it costs `price`.
    struct Purchase {
        std::string flag;
        std::string currency;
        long long price = 0;
    };
    // Each step of `level`, up to `most`, costs `price`.
    struct Levels {
        std::string level;
        std::string currency;
        long long price = 0;
        int most = 0;
    };
    struct Prize {
        std::string currency;
        long long amount = 0;
    };
    // A claim writes a new `stamp` (local clock ticks as text) and pays its prize: the only one, or with
    // several the one of the stamp's calendar day (days since the clock's start, modulo their number). A
    // play claims once at most.
    struct Claim {
        std::string stamp;
        std::vector<Prize> prizes;
    };
    // A spin wheel. Its gate writes a new `stamp` and grants a spin (`granted` 1); a spin draws the prize
    // of `counter` (taken as 0 outside the cycle) into `pending` (its place plus 1), steps the counter and
    // spends the grant; a claim pays the pending prize and clears it. A play takes `steps` of these at most.
    struct Wheel {
        std::string stamp;
        std::string granted;
        std::string pending;
        std::string counter;
        std::vector<Prize> cycle;
        int steps = 0;
    };
    // Each counted video steps `counter`; reaching `need` pays `reward` and starts it again from 0. A
    // play counts at most `watches` videos.
    struct Offer {
        std::string counter;
        int need = 1;
        std::string currency;
        long long reward = 0;
        int watches = 0;
    };
    // Up to `most` sales of `amount` of `item` for `price` of `currency`. An item that is a currency
    // itself leaves no count of its own, so every count is tried.
    struct Sale {
        std::string item;
        long long amount = 0;
        std::string currency;
        long long price = 0;
        int most = 0;
    };

    struct Accounts {
        std::vector<std::string> currencies;
        std::vector<Purchase> purchases;
        std::vector<Levels> levels;
        std::vector<Claim> claims;
        std::vector<Offer> offers;
        std::vector<Sale> sales;
        std::vector<Wheel> wheels;
    };

    struct Result {
        int accountsChecked = 0;
        std::vector<std::string> disagreements;
    };

    ConservationCheck(Accounts accounts, ProfileState before);

    Result check(const ProfileState& seen) const;
    // The keys this check judges whole (currencies, levels, stamps, counters, items that are no flag), which
    // a check of each value as old or new must leave to it.
    std::set<std::string> judgedKeys() const;

private:
    // One way an account can have gone: what it moved in each currency, in words.
    struct Way {
        std::map<std::string, long long> moved;
        std::string text;
    };
    using Ways = std::vector<Way>;

    std::vector<Ways> ways(const ProfileState& seen, Result& result) const;
    Ways purchase(const Purchase& account, const ProfileState& seen) const;
    Ways levels(const Levels& account, const ProfileState& seen) const;
    Ways claim(const Claim& account, const ProfileState& seen) const;
    Ways offer(const Offer& account, const ProfileState& seen) const;
    Ways sale(const Sale& account, const ProfileState& seen) const;
    Ways wheel(const Wheel& account, const ProfileState& seen) const;
    bool isCurrency(const std::string& key) const;
    bool addsUp(const std::vector<Ways>& accounts, const std::map<std::string, long long>& moved) const;
    std::string describe(const std::vector<Ways>& accounts,
                         const std::map<std::string, long long>& moved) const;

    Accounts accounts_;
    ProfileState before_;
    std::vector<std::string> keys_;  // each account's key or name, in the order ways() takes them
};
