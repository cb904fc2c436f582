#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// A level's badge on the objective panel, stored as "Rank" one higher.
enum class Rank { Brown = 0, Sliver = 1, Golden = 2 };
// The currency a skull reward pays.
enum class RewardType { Gold = 0, Money = 1 };

// One level of an episode; its index in the episode is its number in every progress key.
struct Level {
    // Children 1, 2 and 3 carry the star images.
    engine::Ref<engine::Button> LevelButton;
    std::string LevelSceneName;
    // The entry of that scene's own level table, handed to it in the session: one scene may hold several
    // levels.
    int LevelNumber = 0;
    // A Rank: its badge on the objective panel.
    int rank = static_cast<int>(Rank::Brown);
    int cash = 0;
    int Gold = 0;
    std::string missionStatment;

    void reflect(engine::FieldVisitor& v);
};

struct Episods {
    bool isGold = false;
    bool isCash = false;
    bool isMissionStatment = false;
    // The episode's level list, shown only while it is the current episode.
    engine::Ref<engine::GameObject> Episod;
    int FirstReward = static_cast<int>(RewardType::Gold);
    int SecondReward = static_cast<int>(RewardType::Gold);
    int ThirdReward = static_cast<int>(RewardType::Gold);
    std::vector<Level> levels;

    void reflect(engine::FieldVisitor& v);
};

struct ObjectivePanal {
    engine::Ref<engine::GameObject> objectivepanal;
    // The Brown, Sliver and Golden badges, in that order.
    std::vector<engine::Ref<engine::Image>> rank;
    engine::Ref<engine::Text> cash;
    engine::Ref<engine::Text> Gold;

    void reflect(engine::FieldVisitor& v);
};

// One skull-reward slot.
struct Images {
    engine::Ref<engine::Image> AchiverPoint;
    // Its object is the slot's check mark, hidden until the reward is claimed.
    engine::Ref<engine::Image> Check;
    // Tells how many skulls the reward asks for.
    engine::Ref<engine::Text> skullsNeeded;

    void reflect(engine::FieldVisitor& v);
};
