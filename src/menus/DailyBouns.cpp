/*
 * Runs the bonus chest on a check made every frame. onStart loads the gate, then onUpdate asks
 * IsChestReady, which stores the seconds left and gives them to the gate with the button, the
 * countdown label and wait() as a callback. A press checks again, pays through DailyRewad::credit
 * inside a transaction, and after the commit locks the button and shows the prize.
 */
#include "menus/DailyBouns.h"

#include <string>

#include "menus/DailyRewad.h"
#include "menus/MenuLoad.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Limits.h"
#include "platform/core/PrefStore.h"
#include "profile/Data.h"

using engine::field;
using engine::Need;

void DailyBouns::reflect(engine::FieldVisitor& v) {
    field(v, "bounsBtn", bounsBtn);
    field(v, "msToWait", msToWait, engine::above(0.0).atMost(BonusGate::kLongestWaitMs));
    field(v, "bonustimer", bonustimer);
    field(v, "bounspanal", bounspanal);
    field(v, "dot", dot);
    field(v, "prizes", prizes, engine::within(1, 366));
    refusePrizesNobodyPays(v);
    field(v, "prizeText", prizeText, Need::Optional);
    field(v, "prizePicture", prizePicture, Need::Optional);
    v.operation("IsChestReady", [this] { IsChestReady(); });
    v.operation("BounusClick", &DailyBouns::BounusClick);
    v.operation("OnClaimbtnClick", &DailyBouns::OnClaimbtnClick);
}

// A prize the payer would refuse could never be granted, so the chest would stamp for nothing.
void DailyBouns::refusePrizesNobodyPays(engine::FieldVisitor& v) {
    // The slot index goes into the refused name, so a bad third entry is reported as
    // "prizes[2].unit". An empty unit is refused here, although credit() would accept one.
    for (std::size_t i = 0; i < prizes.size(); ++i) {
        const engine::RewardRecord& prize = prizes[i];
        const std::string slot = "prizes[" + std::to_string(i) + "]";
        if (prize.reward <= 0) v.refuse((slot + ".reward").c_str(), "a prize must pay something");
        if (prize.unit != "gold" && prize.unit != "money")
            v.refuse((slot + ".unit").c_str(), "must be \"gold\" or \"money\"");
    }
}

void DailyBouns::onEnable() { sound_.lookUp(engine()); }

void DailyBouns::onStart() {
    gate_.load(engine());
    if (!IsChestReady()) wait();
}

// A ready gate that stops being ready (the clock put back) waits again.
void DailyBouns::onUpdate() {
    const bool ready = IsChestReady();
    gate_.follow(bounsBtn.get(), bonustimer.get(), ready, secondsLeft_, [this] { wait(); });
}

// Exactly zero seconds left still counts as waiting. A ready answer also shows the marker, and
// hiding it again is left to wait().
bool DailyBouns::IsChestReady() {
    secondsLeft_ = gate_.secondsLeft(engine(), msToWait);
    if (secondsLeft_ >= 0.0f) return false;
    if (engine::GameObject* marker = dot.get()) marker->setActive(true);
    return true;
}

// Day 10 with seven prizes gives 10 % 7 = 3, so prizes[3]. The table must not be empty, which
// BounusClick checks before it gets here.
const engine::RewardRecord& DailyBouns::prizeOfDay(std::uint64_t ticks) const {
    const std::uint64_t day = ticks / engine::RewardClaims::kTicksPerDay;
    return prizes[static_cast<std::size_t>(day % prizes.size())];
}

// The stamp and the prize land together: a chest stamped without paying would wait a day for nothing.
void DailyBouns::BounusClick() {
    if (!IsChestReady()) {
        engine().log().write("Daily bonus: the chest is not ready yet");
        return;
    }
    if (prizes.empty()) {
        engine().log().write("Daily bonus: the chest holds no prizes");
        return;
    }
    const engine::RewardRecord* prize = nullptr;
    {
        engine::PrefTransaction grant(engine().prefs(), engine::PrefDurability::Synced);
        // One clock reading serves both the stamp and the choice of prize, so a press around
        // midnight cannot mix two days.
        const std::uint64_t stamp = gate_.stampNow(engine());
        prize = &prizeOfDay(stamp);
        if (!DailyRewad::credit(*prize)) {
            engine().log().write("Daily bonus: the day's prize pays nothing, so the chest stays ready");
            return;
        }
        grant.commit();
        // The gate is told after the commit, so a refused prize does not count as a press.
        gate_.pressedAt(stamp);
    }
    // Raised once the transaction has closed, so listeners read the committed balances.
    Data::RaiseOnUpdateValue();
    wait();
    showPrize(*prize);
    sound_.playButton();
    menus::showPanel(*this, bounspanal.get());
}

void DailyBouns::OnClaimbtnClick() { menus::hidePanel(*this, bounspanal.get()); }

void DailyBouns::wait() {
    if (engine::Button* button = bounsBtn.get()) button->interactable = false;
    if (engine::GameObject* marker = dot.get()) marker->setActive(false);
}

void DailyBouns::showPrize(const engine::RewardRecord& prize) {
    if (engine::Text* label = prizeText.get()) label->text = std::to_string(prize.reward) + " " + prize.unit;
    if (engine::Image* picture = prizePicture.get()) picture->sprite = prize.picture;
}
