#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/ui/Text.h"

// The complete screen's reward display: stars pop in one by one, then the gold
// and the money count up. It only shows numbers; the level controller pays.
class MissionComplete : public engine::Component {
    SNIPER_COMPONENT(MissionComplete)

public:
    static engine::Ref<MissionComplete> missionComplete;
    // Puts the class-wide values back as a fresh launch finds them.
    static void resetClassWideState();

    engine::Ref<engine::GameObject> mainCamra;
    engine::Ref<engine::GameObject> Fxcamra;
    engine::Ref<engine::GameObject> CanvasBg;
    std::shared_ptr<engine::AudioClip> impactSound;
    std::shared_ptr<engine::AudioClip> CountingSound;
    // Seconds between two steps of the gold count, each step adding 1.
    float counterTimeDealayForGold = 0.0f;
    // Seconds between two steps of the money count, each step adding 5.
    float counterTimeDealayForMoney = 0.0f;
    engine::Ref<engine::Text> GoldText;
    engine::Ref<engine::Text> MoneyText;
    std::vector<engine::Ref<engine::GameObject>> starFX;
    // Paired with starFX by index: entry 1 appears together with star 1.
    std::vector<engine::Ref<engine::GameObject>> EarnProperties;
    int EarnMoney = 100;
    int EarnGold = 100;

    void reflect(engine::FieldVisitor& v) override;
    void onCreated() override;
    void onStart() override;

    void play(int Gold, int Money);
    void play();
    void Reset();
    void DisplayGold();
    void DisplayMoney();
    void playLastBeep();
    void letstart();

private:
    void PlayFx();
    void playOnce(const std::shared_ptr<engine::AudioClip>& clip);
    void showReward(bool on);

    engine::Ref<engine::AudioSource> audioComp;
    int MoneyCounter = 0;
    int GoldCounter = 0;
    // Index of the next star to show; reaching the size of starFX ends the star phase.
    int CurentStar = 0;
    // Money counted since the last tick sound, not a time.
    int timeToPlayCounterSound = 0;
    bool EnableGold = false;
    bool EnableMoney = false;
    bool LastBeepoGold = false;
    bool LastBeepMoney = false;
};
