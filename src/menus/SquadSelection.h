#pragma once

#include <string>
#include <vector>

#include "menus/MenuNotice.h"
#include "platform/core/Component.h"
#include "platform/packages/TweenSystem.h"
#include "platform/ui/Text.h"

// The squad screen "8 - SquadSelection": the companions stand evenly round a turntable, the one in
// front larger than the rest, with its card of strengths, its price or "Owned", its lock and a buy button.
// A companion is bought for gold; one priced 0 is the squad's own and owned from the start.
class SquadSelection : public engine::Component {
    SNIPER_COMPONENT(SquadSelection)

public:
    // The number of the companion in front, from 1; 0 before the screen first opens in a run.
    static int companionNo;
    static void resetClassWideState();

    static constexpr float kTurnSeconds = 1.0f;
    static constexpr float kScaleSeconds = 0.2f;
    static constexpr float kFrontScale = 1.2f;
    static constexpr float kBackScale = 1.1f;

    engine::Ref<engine::GameObject> Loading;
    std::vector<engine::Ref<engine::GameObject>> buses;
    std::vector<engine::Ref<engine::GameObject>> specs;
    std::vector<int> prices;
    engine::Ref<engine::GameObject> lockImage;
    engine::Ref<engine::GameObject> buyButton;
    engine::Ref<engine::Text> totalEarning;
    engine::Ref<engine::Text> price;
    int activeObjectIdx = 0;
    engine::Ref<engine::GameObject> cylender;
    std::vector<engine::Ref<engine::GameObject>> InsideCompanion;
    engine::Ref<engine::Text> gold;
    engine::Ref<engine::Text> money;
    // The not-enough-gold question, and its line saying what the companion costs.
    engine::Ref<engine::GameObject> NoInterComPanal;
    engine::Ref<engine::Text> requiredGold;
    engine::Ref<engine::GameObject> leftBtn;
    engine::Ref<engine::GameObject> rightBtn;
    // The sound button shown while sound is off (it switches it on), and the one shown while it is on.
    engine::Ref<engine::GameObject> OnSound;
    engine::Ref<engine::GameObject> OffSound;
    // Tells a player who selects a locked companion what to do.
    engine::Ref<MenuNotice> notice;
    // The screen a select continues to; it must be in the build order.
    std::string nextScene = "3 - LevelSelect";
    // How far from the turntable's axis each companion stands.
    float standRadius = 1.2f;

    // The turntable's turn that brings companion `index` of `count` to the front.
    static float tableAngle(int index, int count);
    static std::string lockedHint() { return "Buy this companion first"; }

    void reflect(engine::FieldVisitor& v) override;
    void onEnable() override;

    void LeftFun();
    void RightFun();
    void SelectVehicle();
    void BackButton();
    void CloseBtn();
    void DisableSound();
    void EnableSound();
    void BuyButton();
    void ScaleCompaniaon();

    int count() const { return static_cast<int>(buses.size()); }
    bool owned(int number) const;
    bool turning() const { return turning_; }

private:
    void refuseShortTables(engine::FieldVisitor& v);
    void turn(int step);
    void standCompanions();
    void SetLock();
    void SetSpecsAndGUn();
    void setPriceAndGold();
    void showSoundButton();
    void showTurnButtons(bool on);
    // The companion in front, or nothing when `companionNo` names none.
    bool frontIsValid() const { return companionNo >= 1 && companionNo <= count(); }

    float angle_ = 0.0f;
    bool turning_ = false;
};
