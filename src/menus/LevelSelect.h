#pragma once

#include <array>
#include <string>
#include <vector>

#include "menus/LevelSelectRecords.h"
#include "platform/core/Component.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "profile/ButtonSoundLookup.h"

// The level selection: the episode table, the current episode's levels with their locks and stars,
// the skull bar with its three rewards, and the objective panel that starts the chosen level.
class LevelSelect : public engine::Component {
    SNIPER_COMPONENT(LevelSelect)

public:
    bool Locked = true;
    std::vector<Episods> episods;
    engine::Ref<engine::GameObject> Lockpanal;
    ObjectivePanal objectivePanal;
    engine::Ref<engine::RectTransform> levelPanal;
    engine::Ref<engine::Slider> FillImage;
    engine::Ref<engine::Text> SkullCount;
    engine::SpriteName GoldGray;
    engine::SpriteName GoldColor;
    engine::SpriteName MoneyGray;
    engine::SpriteName MoneyColor;
    Images FirstReward;
    Images SecondReward;
    Images ThirdReward;
    std::vector<engine::Ref<engine::Text>> Name;
    engine::Ref<engine::GameObject> Load_Screen;
    std::vector<engine::Ref<engine::Text>> gold;
    std::vector<engine::Ref<engine::Text>> money;
    // The sound buttons: the one that switches sound on, shown while it is off, and the other.
    engine::Ref<engine::GameObject> OnSound;
    engine::Ref<engine::GameObject> OffSound;

    // The skulls the three rewards ask for in an episode of `levels` levels, lowest first; the last is
    // the most its first completions earn (three for the first level, two for each after it).
    static std::array<int, 3> rewardThresholds(int levels);
    static constexpr int kGoldReward = 1;
    static constexpr int kMoneyReward = 500;

    void reflect(engine::FieldVisitor& v) override;
    void onEnable() override;
    void onStart() override;

    void OnlevelClick(int x);
    void PlayLevel();
    void LevelLockedPanal(engine::GameObject* Parent);
    void BackBtn();
    void GameQuit();
    void PrivacyPolicyBtn();
    void DisableSound();
    void EnableSound();
    void setPriceAndGold();

private:
    void refuseUnbuiltScenes(engine::FieldVisitor& v);
    void scrollToProgress();
    void GetChild();
    void showEpisode(int ep);
    void showSkulls(int ep, int levels);
    void claimReward(int ep, int levels);
    void SetRewardImages(int ep, int levels);
    int clampedStoredLevel(int ep, int levels);
    void LevelStatus();
    void CheckStar();
    void MoveToGamePlayer(const std::string& SceneName, int LevelNumber);
    void showSoundButton();
    void playButton() const { buttonSound.playButton(); }
    // The episode "Episod" names, or nothing when it names no entry of the table.
    Episods* currentEpisode();
    static int completed();
    bool levelOpen(int k) const;
    std::array<Images*, 3> slots() { return {&FirstReward, &SecondReward, &ThirdReward}; }
    RewardType slotType(const Episods& episode, int slot) const;

    int i_firstReward = 1;
    int i_secondReward = 2;
    int i_thirdReward = 3;
    ButtonSoundLookup buttonSound;
};
