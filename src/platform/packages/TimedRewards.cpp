/*
 * Pays out rewards that fall due again a set wait after each claim. The time of the last claim is
 * kept in the preferences under a key per reward, and secondsLeft() derives the countdown from it
 * and the device clock, so no timer state lives in the component. Claim() and the once-a-second
 * refresh() both rely on that one calculation.
 */
#include "platform/packages/TimedRewards.h"

#include <cmath>
#include <cstdio>

#include "platform/core/ClassWideState.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Limits.h"
#include "platform/core/PrefStore.h"
#include "platform/packages/DeviceServices.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace engine {

Ref<TimedRewards> TimedRewards::instance_;

namespace {
const ClassWideState::Owner kClassWideState(&TimedRewards::resetClassWideState);
}  // namespace

void TimedReward::reflect(FieldVisitor& v) {
    field(v, "record", record);
    field(v, "waitSeconds", waitSeconds, above(0.0).atMost(30.0 * 86400.0));
}

void TimedRewards::resetClassWideState() { instance_ = nullptr; }

void TimedRewards::reflect(FieldVisitor& v) {
    field(v, "rewards", rewards, within(1, 64));
    field(v, "claimButtons", claimButtons, within(0, 64));
    field(v, "timeLabels", timeLabels, within(0, 64));
    // Buttons and labels belong to the reward with the same index; there may be fewer of them, and
    // refresh() skips the absent ones.
    if (claimButtons.size() > rewards.size()) v.refuse("claimButtons", "more buttons than rewards");
    if (timeLabels.size() > rewards.size()) v.refuse("timeLabels", "more labels than rewards");
    v.operation("Claim", &TimedRewards::Claim);
}

void TimedRewards::onCreated() {
    if (!instance_) instance_ = this;
}

void TimedRewards::onStart() {
    refresh();
    // Unscaled, so the countdown on screen keeps moving while the game is paused.
    invokeRepeating([this] { refresh(); }, 1.0f, 1.0f, Clock::Unscaled);
}

const RewardRecord* TimedRewards::rewardAt(int index) const {
    if (index < 0 || index >= static_cast<int>(rewards.size())) return nullptr;
    return &rewards[static_cast<std::size_t>(index)].record;
}

// The index must be valid, as it is used unchecked; ready() tests it through rewardAt() first.
double TimedRewards::secondsLeft(int index) {
    const std::uint64_t now = engine().service<DeviceServices>().localTicks();
    const std::uint64_t stamp = RewardClaims::readStamp(engine().prefs().getString(stampKey(index)));
    const auto wait = static_cast<std::uint64_t>(rewards[static_cast<std::size_t>(index)].waitSeconds *
                                                 static_cast<double>(RewardClaims::kTicksPerSecond));
    if (RewardClaims::dueAfter(stamp, now, wait)) return 0.0;
    // Ahead of the clock, the stamp counts as made just now.
    const std::uint64_t since = stamp <= now ? now - stamp : 0;
    // The subtraction is unsigned, so it depends on dueAfter() having returned above once the wait
    // is over. With a wait of 3600 seconds and a claim 600 seconds ago, 3000 are left.
    return static_cast<double>(wait - since) / RewardClaims::kTicksPerSecond;
}

bool TimedRewards::ready(int index) { return rewardAt(index) && secondsLeft(index) <= 0.0; }

void TimedRewards::Claim(int index) {
    const RewardRecord* prize = rewardAt(index);
    if (!prize || !ready(index)) {
        engine().log().write("Timed reward " + std::to_string(index) + ": nothing is due");
        return;
    }
    PrefStore& prefs = engine().prefs();
    const std::uint64_t now = engine().service<DeviceServices>().localTicks();
    // The stamp is written from inside pay(), as part of the payment, and restarts the wait from
    // the time read above.
    if (!RewardClaims::pay(prefs, *prize, [&] { prefs.setString(stampKey(index), std::to_string(now)); })) {
        engine().log().write("Timed reward " + std::to_string(index) + " was not paid, so it stays due");
        return;
    }
    // The widgets show the restarted wait before the claim is announced.
    refresh();
    RewardClaims::raise(RewardKind::Timed, index);
}

std::string TimedRewards::timeLeft(double seconds) {
    if (seconds <= 0.0) return "Ready";
    // Rounded up, so 0.2 seconds still reads as 1 and not as zero. 3725 seconds become "1h 02m
    // 05s"; hours are not split into days.
    const auto whole = static_cast<long long>(std::ceil(seconds));
    char text[48];
    std::snprintf(text, sizeof text, "%lldh %02lldm %02llds", whole / 3600, whole / 60 % 60, whole % 60);
    return text;
}

void TimedRewards::refresh() {
    for (std::size_t i = 0; i < rewards.size(); ++i) {
        const double left = secondsLeft(static_cast<int>(i));
        if (i < claimButtons.size())
            if (Button* button = claimButtons[i].get()) button->interactable = left <= 0.0;
        if (i < timeLabels.size())
            if (Text* label = timeLabels[i].get()) label->text = timeLeft(left);
    }
}

}  // namespace engine
