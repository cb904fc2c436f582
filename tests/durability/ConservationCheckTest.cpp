/*
 * Tests the conservation check on a small made-up shop by changing a few keys of one fixed
 * starting profile and judging the result. judge() applies the changes to a copy of that profile
 * and checks it against the original, so the cases do not depend on each other. The tests cover
 * sums that must or must not balance, key changes that no account can make, and the exact wording
 * of a message.
 */
#include <string>
#include <vector>

#include "ConservationCheck.h"
#include "ProfileFixture.h"

namespace {

// A shop with one of each account: the first gun, free and owned, a gun for 150 money, upgrades at 500 money
// up to 5, a chest paying 2 gold on even days and 500 money on odd ones, an offer paying 50 gold every third
// video (two counted at most), a pack of 1,000 money for 20 gold and a box of 10 bullets for 5 gold (one
// each at most), and a wheel whose cycle pays 1 gold, 750 money, 2 gold (three steps at most).
ConservationCheck::Accounts shop() {
    ConservationCheck::Accounts accounts;
    accounts.currencies = {"gold", "money"};
    accounts.purchases = {{"GunsLock0", "money", 0}, {"GunsLock2", "money", 150}};
    accounts.levels = {{"GunUpgrade2", "money", 500, 5}};
    accounts.claims = {{"LastBonusClick", {{"gold", 2}, {"money", 500}}}};
    accounts.offers = {{"GetWatchVideoGold0", 3, "gold", 50, 2}};
    // The two sales take different paths through sale(): money is a currency, so 0 and 1 sales are
    // both tried, while the number of Bullets sold is read from the item's own count.
    accounts.sales = {{"money", 1000, "gold", 20, 1}, {"Bullets", 10, "gold", 5, 1}};
    accounts.wheels = {{"LastSpinClick",
                        "SpinGranted",
                        "SpinPending",
                        "spin",
                        {{"gold", 1}, {"money", 750}, {"gold", 2}},
                        3}};
    return accounts;
}

class ConservationCheckTest : public ProfileFixture {
protected:
    // The profile before with `changes` made; "NULL" removes a key.
    ConservationCheck::Result judge(const Literals& changes) {
        Literals seen = before;
        for (const auto& [key, literal] : changes) {
            if (literal == "NULL") {
                seen.erase(key);
            } else {
                // The key need not be in the profile before: Bullets and the wheel's keys other
                // than spin first appear through the changes.
                seen[key] = literal;
            }
        }
        return ConservationCheck(shop(), state(before)).check(state(seen));
    }

    // Bullets, SpinGranted and SpinPending are absent, so the cases that expect a balance rely on
    // integer() reading a missing key as 0. The quotes mark a literal as text, which the stamps
    // need; '100', '200' and '300' are all ticks of day 0. With the offer at 1 of 3, two videos
    // fill it, and with spin at 1 the wheel draws its second prize, 750 money.
    const Literals before = {
        {"gold", "100"},      {"money", "5000"},           {"GunsLock0", "1"},          {"GunsLock2", "0"},
        {"GunUpgrade2", "1"}, {"LastBonusClick", "'100'"}, {"GetWatchVideoGold0", "1"}, {"spin", "1"}};
};

TEST_F(ConservationCheckTest, WhatThePlayerHoldsIsWhatWasPaidForIt) {
    struct Case {
        const char* what;
        Literals changes;
        bool balanced;
    };
    // Amounts follow from the shop's prices. Gun, one upgrade and chest give 5000 - 150 - 500 =
    // 4350 money and 100 + 2 gold. Pack and full offer give 100 - 20 + 50 = 130 gold, which
    // balances only if both are found together. In the unbalanced cases the keys taken alone are
    // possible, and it is the sum, or for the wheel the state it can reach, that fails.
    const std::vector<Case> cases = {
        {"nothing happened", {}, true},
        {"gun bought", {{"GunsLock2", "1"}, {"money", "4850"}}, true},
        {"gun debited without its grant", {{"money", "4850"}}, false},
        {"gun granted without its debit", {{"GunsLock2", "1"}}, false},
        {"gun debited twice", {{"GunsLock2", "1"}, {"money", "4700"}}, false},
        {"two upgrades", {{"GunUpgrade2", "3"}, {"money", "4000"}}, true},
        {"two upgrades charged once", {{"GunUpgrade2", "3"}, {"money", "4500"}}, false},
        {"bought, upgraded and a chest claimed",
         {{"GunsLock2", "1"},
          {"GunUpgrade2", "2"},
          {"money", "4350"},
          {"LastBonusClick", "'200'"},
          {"gold", "102"}},
         true},
        {"chest stamped, nothing paid", {{"LastBonusClick", "'200'"}}, false},
        {"chest on day 11 pays that day's prize",
         {{"LastBonusClick", "'9504000000000'"}, {"money", "5500"}},
         true},
        {"chest on day 11 paid day 10's", {{"LastBonusClick", "'9504000000000'"}, {"gold", "102"}}, false},
        {"wheel's gate grants a spin", {{"LastSpinClick", "'300'"}, {"SpinGranted", "1"}}, true},
        {"spin granted without the gate's stamp", {{"SpinGranted", "1"}}, false},
        {"spun: the cycle's second prize waits",
         {{"LastSpinClick", "'300'"}, {"SpinGranted", "0"}, {"SpinPending", "2"}, {"spin", "2"}},
         true},
        {"spun and claimed",
         {{"LastSpinClick", "'300'"}, {"SpinGranted", "0"}, {"spin", "2"}, {"money", "5750"}},
         true},
        {"claimed the wrong prize",
         {{"LastSpinClick", "'300'"}, {"SpinGranted", "0"}, {"spin", "2"}, {"gold", "101"}},
         false},
        {"paid while the prize still waits",
         {{"LastSpinClick", "'300'"},
          {"SpinGranted", "0"},
          {"SpinPending", "2"},
          {"spin", "2"},
          {"money", "5750"}},
         false},
        {"spin stepped, its prize neither waiting nor paid",
         {{"LastSpinClick", "'300'"}, {"SpinGranted", "0"}, {"spin", "2"}},
         false},
        {"chest paid, not stamped", {{"gold", "102"}}, false},
        {"video counted", {{"GetWatchVideoGold0", "2"}}, true},
        {"offer full: paid and started again", {{"GetWatchVideoGold0", "0"}, {"gold", "150"}}, true},
        {"offer started again without its pay", {{"GetWatchVideoGold0", "0"}}, false},
        {"offer paid, counter kept", {{"GetWatchVideoGold0", "2"}, {"gold", "150"}}, false},
        {"money pack sold", {{"gold", "80"}, {"money", "6000"}}, true},
        {"money pack debited, not granted", {{"gold", "80"}}, false},
        {"bullets sold", {{"Bullets", "10"}, {"gold", "95"}}, true},
        {"bullets granted free", {{"Bullets", "10"}}, false},
        {"pack and offer pay the same gold back",
         {{"gold", "130"}, {"money", "6000"}, {"GetWatchVideoGold0", "0"}},
         true},
    };
    for (const Case& c : cases) {
        const ConservationCheck::Result result = judge(c.changes);
        // EXPECT lets the loop go on after a failure, so one run reports all the cases that fail,
        // each by its description.
        EXPECT_EQ(result.disagreements.empty(), c.balanced) << c.what;
    }
}

TEST_F(ConservationCheckTest, ChangesNoAccountMakesAreDisagreements) {
    struct Case {
        const char* what;
        Literals changes;
    };
    // Several cases also move the currency by just the amount a real change would cost or pay, so
    // only the key itself can give them away: level 6 comes with the 2500 money of five upgrades,
    // yet exceeds the limit of 5, and the flag of 2 comes with the gun's full price. A video
    // counter of 5 is out of reach, as two videos from 1 lead only to 2 and 0.
    const std::vector<Case> cases = {
        {"ownership lost", {{"GunsLock0", "0"}}},
        {"a flag that is not 1", {{"GunsLock2", "2"}, {"money", "4850"}}},
        {"upgrade level fell", {{"GunUpgrade2", "0"}}},
        {"upgraded past the most", {{"GunUpgrade2", "6"}, {"money", "2500"}}},
        {"a video counter past its need", {{"GetWatchVideoGold0", "5"}}},
        {"chest stamp removed", {{"LastBonusClick", "NULL"}}},
        {"chest stamp that is no clock reading", {{"LastBonusClick", "'soon'"}, {"gold", "102"}}},
        {"currency turned to text", {{"gold", "'100'"}}},
    };
    for (const Case& c : cases) EXPECT_FALSE(judge(c.changes).disagreements.empty()) << c.what;
}

TEST_F(ConservationCheckTest, ADisagreementNamesWhatMovedAndWhatWasFound) {
    // One upgrade costs 500, but only 150 left the profile. The money pack is listed although
    // nothing was sold, because 0 and 1 sales both remain possible; the unchanged accounts with a
    // single blank way are not mentioned.
    const ConservationCheck::Result result = judge({{"GunUpgrade2", "2"}, {"money", "4850"}});
    // This has to be an ASSERT, since reading element 0 of an empty list below would be undefined.
    ASSERT_EQ(result.disagreements.size(), 1u);
    EXPECT_EQ(result.disagreements[0],
              "the currencies moved gold 0, money -150, which the changes found do not pay for: "
              "GunUpgrade2 raised by 1 (money -500); sales of money for 20 gold can have gone 2 ways");
}

}  // namespace
