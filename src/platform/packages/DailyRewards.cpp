/*
 * Keeps the daily prize's state in two preferences, the stamp of the last claim and the next day's
 * number, and derives the rest from them. Claiming checks that a prize is due, hands the payment
 * and both new values to RewardClaims together, and only after success redraws the panel and tells
 * listeners. The panel is drawn from the same checks that guard a claim, so the button and the
 * claim follow one rule.
 */
#include "platform/packages/DailyRewards.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Limits.h"
#include "platform/core/PrefStore.h"
#include "platform/packages/DeviceServices.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace engine {

void DailyRewards::reflect(FieldVisitor& v) {
    field(v, "records", records, within(1, 366));
    field(v, "canvas", canvas, Need::Optional);
    field(v, "claimButton", claimButton, Need::Optional);
    field(v, "dayText", dayText, Need::Optional);
    field(v, "rewardText", rewardText, Need::Optional);
    field(v, "rewardImage", rewardImage, Need::Optional);
    field(v, "onInitialized", onInitialized);
    field(v, "onClaimed", onClaimed);
    field(v, "onClosed", onClosed);
    v.operation("Claim", &DailyRewards::Claim);
    v.operation("CloseReward", &DailyRewards::CloseReward);
}

// The day can turn while the panel is open, so the claim button is looked at again every second.
void DailyRewards::onStart() {
    show();
    // Compares with what was last drawn, so the widgets are rewritten only when the answer
    // changes. The unscaled clock keeps the check independent of the game's time scale.
    invokeRepeating(
        [this] {
            if (ready() != shownReady_) show();
        },
        1.0f, 1.0f, Clock::Unscaled);
    onInitialized.invoke();
}

// Returns 1 even when there are no records, so callers must still test the result of recordOfDay.
int DailyRewards::nextDay() const {
    const int day = engine().prefs().getInt(kNextDayKey, 1);
    return day >= 1 && day <= static_cast<int>(records.size()) ? day : 1;
}

const RewardRecord* DailyRewards::recordOfDay(int day) const {
    if (day < 1 || day > static_cast<int>(records.size())) return nullptr;
    return &records[static_cast<std::size_t>(day - 1)];
}

bool DailyRewards::ready() {
    const std::uint64_t now = engine().service<DeviceServices>().localTicks();
    return RewardClaims::dueNextDay(RewardClaims::readStamp(engine().prefs().getString(kLastClaimKey)), now);
}

void DailyRewards::Claim() {
    const int day = nextDay();
    const RewardRecord* prize = recordOfDay(day);
    // An empty list yields no prize and leaves here, which also keeps the modulo below from
    // dividing by zero.
    if (!prize || !ready()) {
        engine().log().write("Daily reward: nothing is due");
        return;
    }
    PrefStore& prefs = engine().prefs();
    const std::uint64_t now = engine().service<DeviceServices>().localTicks();
    // With 7 records, day 3 leads to 4 and day 7 leads to 7 % 7 + 1 = 1.
    const int following = day % static_cast<int>(records.size()) + 1;
    // The stamp and the next day are written inside the payer's callback so that they belong to
    // the payment; writing them outside could record a claim that was never paid.
    const bool paid = RewardClaims::pay(prefs, *prize, [&] {
        prefs.setString(kLastClaimKey, std::to_string(now));
        prefs.setInt(kNextDayKey, following);
    });
    if (!paid) {
        engine().log().write("Daily reward: day " + std::to_string(day) + " was not paid, so it stays due");
        return;
    }
    // Redrawn before the events go out, so listeners find the panel already showing the new state.
    show();
    RewardClaims::raise(RewardKind::Daily, day);
    onClaimed.invoke();
}

void DailyRewards::CloseReward() {
    if (GameObject* panel = canvas.get()) panel->setActive(false);
    onClosed.invoke();
}

// Remembers the state it draws for the repeating check in onStart. Each widget is optional and is
// skipped when unset.
void DailyRewards::show() {
    shownReady_ = ready();
    const int day = nextDay();
    const RewardRecord* prize = recordOfDay(day);
    if (Button* button = claimButton.get()) button->interactable = shownReady_ && prize;
    if (Text* label = dayText.get())
        label->text =
            shownReady_ ? "Day " + std::to_string(day) : "Come back tomorrow for day " + std::to_string(day);
    if (!prize) return;
    if (Text* label = rewardText.get()) label->text = std::to_string(prize->reward) + " " + prize->unit;
    if (Image* picture = rewardImage.get()) picture->sprite = prize->picture;
}

}  // namespace engine
