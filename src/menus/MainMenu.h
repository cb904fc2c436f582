#pragma once

#include <string>
#include <vector>

#include "menus/MenuNotice.h"
#include "platform/core/Component.h"
#include "platform/ui/Text.h"
#include "profile/ButtonSoundLookup.h"

// The hub "2 - MainMenu": the player's name and currencies, the consent question of the first run, and a
// button for every other screen. Screens that are not in the build order yet answer with `notice`.
class MainMenu : public engine::Component {
    SNIPER_COMPONENT(MainMenu)

public:
    // The live hub, for the name entry's label refresh.
    static engine::Ref<MainMenu> instence;
    static void resetClassWideState();

    // The consent answers, as stored under "AdConsent"; 0 while the question is still open.
    static constexpr int kConsentPersonalised = 1;
    static constexpr int kConsentNotPersonalised = 2;

    std::vector<std::string> MissionDisply;
    std::vector<engine::Ref<engine::Text>> Nametext;
    engine::Ref<engine::GameObject> PrivacyPanal;
    engine::Ref<engine::GameObject> MissionOne;
    engine::Ref<engine::GameObject> MissionPanal;
    engine::Ref<engine::GameObject> loading;
    std::vector<engine::Ref<engine::Text>> gold;
    std::vector<engine::Ref<engine::Text>> money;
    engine::Ref<engine::Text> Objective;
    engine::Ref<MenuNotice> notice;
    // The sound button shown while sound is off (it switches it on), and the one shown while it is on.
    engine::Ref<engine::GameObject> OnSound;
    engine::Ref<engine::GameObject> OffSound;

    void reflect(engine::FieldVisitor& v) override;
    void onCreated() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void onStart() override;

    void Episod();
    void SetObjective(int i);
    void LockMission(engine::GameObject* Button);
    void Onpanal(engine::GameObject* go);
    void OffPanal(engine::GameObject* go);
    void OnWeaponClick();
    void OnSquadClick();
    void OnInventryClick();
    void OnShopClick();
    void Claim2Gold();
    void Claim1Gold();
    void Clam1Fuel();
    void OnClaimPrizeDailyRewards(int day);
    void onRewardedVideoCompleted();
    void RewardedBtnClick();
    void MoreFunBtn();
    void RateUsBtn();
    void PrivacyPolicyBtn();
    void DisableSound();
    void EnableSound();
    void Exit();
    void SetUserConsentPersonalized();
    void SetUserConsentRandom();
    void setPriceAndGold();

    // What `notice` says for a screen that is not built yet.
    static std::string comingText(const std::string& scene);

private:
    void openScreen(const std::string& scene);
    void answerConsent(int answer);
    void applySound();
    void unsubscribe();

    ButtonSoundLookup sound_;
    int valueSubscription_ = 0;
    int dailySubscription_ = 0;
};
