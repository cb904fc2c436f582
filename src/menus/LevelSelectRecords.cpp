/*
 * Hands each field of the level-selection records to a visitor under a name, adding limits to the
 * numbers and marking the references that may stay empty.
 */
#include "menus/LevelSelectRecords.h"

using engine::field;
using engine::Need;

namespace {
constexpr engine::Limits kPay = engine::within(0, 1000000);
// Matches RewardType, where Gold is 0 and Money is 1; a third currency needs the upper bound
// raised too.
constexpr engine::Limits kRewardType = engine::within(0, 1);
}  // namespace

void Level::reflect(engine::FieldVisitor& v) {
    field(v, "LevelButton", LevelButton, Need::Optional);
    field(v, "LevelSceneName", LevelSceneName);
    field(v, "LevelNumber", LevelNumber, engine::within(0, 1000));
    field(v, "rank", rank, engine::within(0, 2));
    field(v, "cash", cash, kPay);
    field(v, "Gold", Gold, kPay);
    field(v, "missionStatment", missionStatment);
}

void Episods::reflect(engine::FieldVisitor& v) {
    field(v, "isGold", isGold);
    field(v, "isCash", isCash);
    field(v, "isMissionStatment", isMissionStatment);
    field(v, "Episod", Episod);
    field(v, "FirstReward", FirstReward, kRewardType);
    field(v, "SecondReward", SecondReward, kRewardType);
    field(v, "ThirdReward", ThirdReward, kRewardType);
    field(v, "levels", levels);
}

void ObjectivePanal::reflect(engine::FieldVisitor& v) {
    field(v, "objectivepanal", objectivepanal);
    // One badge for each Rank, 0 to 2, so a new Rank value means changing this count as well as
    // the list.
    field(v, "rank", rank, engine::within(3, 3));
    field(v, "cash", cash);
    field(v, "Gold", Gold);
}

void Images::reflect(engine::FieldVisitor& v) {
    field(v, "AchiverPoint", AchiverPoint);
    field(v, "Check", Check);
    field(v, "skullsNeeded", skullsNeeded, Need::Optional);
}
