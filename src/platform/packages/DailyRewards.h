#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ControlEvent.h"
#include "platform/packages/RewardClaims.h"

namespace engine {

class Button;
class Image;
class Text;

// The daily prize: one record a day, claimed once per local calendar day, the days taken in turn and
// starting over after the last. A claim is paid by RewardClaims' payer with its record in one transaction,
// then raises the daily claim event with the day (from 1). Its panel (`canvas`) shows the day's prize and a
// claim button that is live only while the prize is due; whoever gates the panel listens to the events.
class DailyRewards : public Component {
    SNIPER_COMPONENT(DailyRewards)

public:
    static constexpr const char* kLastClaimKey = "DailyRewards.LastClaim";
    static constexpr const char* kNextDayKey = "DailyRewards.Day";

    std::vector<RewardRecord> records;
    Ref<GameObject> canvas;
    Ref<Button> claimButton;
    Ref<Text> dayText;
    Ref<Text> rewardText;
    Ref<Image> rewardImage;
    // After the initialization, a successful claim, and the reward panel closed.
    ControlEvent onInitialized;
    ControlEvent onClaimed;
    ControlEvent onClosed;

    void reflect(FieldVisitor& v) override;
    void onStart() override;

    void Claim();
    void CloseReward();
    bool ready();
    // The day the next claim takes, from 1; a stored day outside the records starts over at 1.
    int nextDay() const;
    // The record of a day from 1; none outside the records.
    const RewardRecord* recordOfDay(int day) const;

private:
    void show();

    bool shownReady_ = false;
};

}  // namespace engine
