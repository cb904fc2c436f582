#pragma once

#include <vector>

#include "menus/BonusGate.h"
#include "platform/core/Component.h"
#include "platform/packages/RewardClaims.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "profile/ButtonSoundLookup.h"

// The hub's bonus chest: its button opens once its wait since the last press is over, counting down
// meanwhile and showing its ready marker when it opens. A press pays the day's prize of `prizes` with its
// stamp in one transaction and shows it on `bounspanal`, whose claim button closes it. The day's prize is
// the entry of the local calendar day: its number since the start of year 1, modulo the table's length.
class DailyBouns : public engine::Component {
    SNIPER_COMPONENT(DailyBouns)

public:
    static constexpr const char* kStampKey = "LastBonusClick";

    engine::Ref<engine::Button> bounsBtn;
    float msToWait = 100000.0f;
    engine::Ref<engine::Text> bonustimer;
    engine::Ref<engine::GameObject> bounspanal;
    engine::Ref<engine::GameObject> dot;
    std::vector<engine::RewardRecord> prizes;
    // Where the bonus panel shows the prize it paid.
    engine::Ref<engine::Text> prizeText;
    engine::Ref<engine::Image> prizePicture;

    void reflect(engine::FieldVisitor& v) override;
    void onEnable() override;
    void onStart() override;
    void onUpdate() override;

    bool IsChestReady();
    void BounusClick();
    void OnClaimbtnClick();

    // The prize of the local calendar day the clock's ticks fall in.
    const engine::RewardRecord& prizeOfDay(std::uint64_t ticks) const;

private:
    void refusePrizesNobodyPays(engine::FieldVisitor& v);
    // Locks the button and hides the marker.
    void wait();
    void showPrize(const engine::RewardRecord& prize);

    BonusGate gate_{kStampKey, {"h ", "m ", "s "}};
    float secondsLeft_ = 0.0f;
    ButtonSoundLookup sound_;
};
