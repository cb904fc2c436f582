#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/packages/RewardClaims.h"

namespace engine {

class Button;
class Text;

// A prize that comes round again a fixed time after it was last claimed.
struct TimedReward {
    RewardRecord record;
    float waitSeconds = 3600.0f;

    void reflect(FieldVisitor& v);
};

// Prizes on their own timers, each claimed by index (from 0) and paid like the daily prize: the payer's
// credit and the claim's stamp in one transaction, then the timed claim event with the index. Its panel
// has a claim button and a label per prize; a label shows the time left or "Ready". The first live
// component is the package's one instance.
class TimedRewards : public Component {
    SNIPER_COMPONENT(TimedRewards)

public:
    static constexpr const char* kLastClaimKey = "TimedRewards.LastClaim";

    std::vector<TimedReward> rewards;
    std::vector<Ref<Button>> claimButtons;
    std::vector<Ref<Text>> timeLabels;

    static TimedRewards* instance() { return instance_.get(); }
    static void resetClassWideState();

    void reflect(FieldVisitor& v) override;
    void onCreated() override;
    void onStart() override;

    void Claim(int index);
    bool ready(int index);
    // The record at an index; none outside the list.
    const RewardRecord* rewardAt(int index) const;
    // "Ready", or the time left as "1h 02m 03s".
    static std::string timeLeft(double seconds);

private:
    static std::string stampKey(int index) { return kLastClaimKey + std::to_string(index); }
    double secondsLeft(int index);
    void refresh();

    static Ref<TimedRewards> instance_;
};

}  // namespace engine
