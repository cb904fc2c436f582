/*
 * Checks the verdicts of TransitionCheck on small hand-made profiles. Each table row gives
 * literals for the old, new and found profile; judge writes them to databases, reads them back and
 * runs one check under fixed rules. The first test looks at single values and expects no torn
 * change, the second counts torn groups only.
 */
#include <string>
#include <vector>

#include "ProfileFixture.h"
#include "TransitionCheck.h"

namespace {

class TransitionCheckTest : public ProfileFixture {
protected:
    // One set of rules serves every case, so the key names choose the judgement: HeadShoot is a
    // counter, EarnMoney a restarting one, gold with money and a with b and c are groups, and a
    // name outside the rules must be exactly old or new. Each state call takes the next file
    // number, so the three profiles never share a database.
    TransitionCheck::Result judge(const Literals& before, const Literals& after, const Literals& seen) {
        const TransitionCheck check({{"HeadShoot"}, {"EarnMoney"}, {{"gold", "money"}, {"a", "b", "c"}}},
                                    state(before), state(after));
        return check.check(state(seen));
    }
};

TEST_F(TransitionCheckTest, EachValueIsOldNewOrACounterOnItsWay) {
    struct Case {
        const char* what;
        Literals before, after, seen;
        bool stray;
    };
    // A missing counter counts as 0: from nothing to 2, a found 1 is on its way, but with 3 as the
    // old value a lost key falls below the range. EarnMoney may restart, so its range is 0 to the
    // new value: 30 passes between 70 and 110, while 140 and -1 do not.
    const std::vector<Case> cases = {
        {"old", {{"Gun", "1"}}, {{"Gun", "2"}}, {{"Gun", "1"}}, false},
        {"new", {{"Gun", "1"}}, {{"Gun", "2"}}, {{"Gun", "2"}}, false},
        {"neither", {{"Gun", "1"}}, {{"Gun", "3"}}, {{"Gun", "2"}}, true},
        {"a key the run creates, not yet there", {}, {{"Gun", "2"}}, {}, false},
        {"a key nobody wrote", {}, {}, {{"Stray", "1"}}, true},
        {"a key lost", {{"Gun", "1"}}, {{"Gun", "1"}}, {}, true},
        {"text is not a number", {{"Gun", "12"}}, {{"Gun", "13"}}, {{"Gun", "'12'"}}, true},
        {"counter between", {{"HeadShoot", "3"}}, {{"HeadShoot", "6"}}, {{"HeadShoot", "4"}}, false},
        {"counter from missing", {}, {{"HeadShoot", "2"}}, {{"HeadShoot", "1"}}, false},
        {"counter past new", {{"HeadShoot", "3"}}, {{"HeadShoot", "6"}}, {{"HeadShoot", "7"}}, true},
        {"counter below old", {{"HeadShoot", "3"}}, {{"HeadShoot", "6"}}, {{"HeadShoot", "2"}}, true},
        {"counter lost", {{"HeadShoot", "3"}}, {{"HeadShoot", "6"}}, {}, true},
        {"restarted counter below old",
         {{"EarnMoney", "70"}},
         {{"EarnMoney", "110"}},
         {{"EarnMoney", "30"}},
         false},
        {"restarted counter past new",
         {{"EarnMoney", "0"}},
         {{"EarnMoney", "110"}},
         {{"EarnMoney", "140"}},
         true},
        {"restarted counter negative",
         {{"EarnMoney", "0"}},
         {{"EarnMoney", "110"}},
         {{"EarnMoney", "-1"}},
         true},
    };
    for (const Case& c : cases) {
        const TransitionCheck::Result result = judge(c.before, c.after, c.seen);
        EXPECT_EQ(!result.strays.empty(), c.stray) << c.what;
        // No key in this table belongs to a group, so a torn change here would be a false alarm.
        EXPECT_TRUE(result.torn.empty()) << c.what;
    }
}

TEST_F(TransitionCheckTest, KeysThatChangeTogetherAreAllOldOrAllNew) {
    const Literals before = {{"gold", "25"}, {"money", "400"}, {"a", "1"}, {"b", "1"}};
    // The key c exists only here, so for its group a missing c is the old side. With a and b at 2
    // and c absent, the group is therefore torn.
    const Literals after = {{"gold", "35"}, {"money", "510"}, {"a", "2"}, {"b", "2"}, {"c", "1"}};
    struct Case {
        const char* what;
        Literals seen;
        size_t torn;
    };
    const std::vector<Case> cases = {
        {"all old", before, 0},
        {"all new", after, 0},
        {"gold paid, money not", {{"gold", "35"}, {"money", "400"}, {"a", "1"}, {"b", "1"}}, 1},
        {"star new, the rest old", {{"gold", "25"}, {"money", "400"}, {"a", "2"}, {"b", "1"}}, 1},
        {"the last of three missing", {{"gold", "35"}, {"money", "510"}, {"a", "2"}, {"b", "2"}}, 1},
        {"both torn", {{"gold", "25"}, {"money", "510"}, {"a", "1"}, {"b", "2"}, {"c", "1"}}, 2},
    };
    for (const Case& c : cases) EXPECT_EQ(judge(before, after, c.seen).torn.size(), c.torn) << c.what;

    // Gold stays at 25 while money goes from 400 to 510. Gold then matches old and new alike, and
    // the group must not be judged as one change.
    const Literals unpaid = {{"gold", "25"}, {"money", "510"}};
    EXPECT_TRUE(judge({{"gold", "25"}, {"money", "400"}}, unpaid, unpaid).torn.empty())
        << "a group whose keys do not all change is not one change";
}

}  // namespace
