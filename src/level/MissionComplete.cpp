/*
 * Plays the reward animation of the complete screen as a chain of timed calls. play shows the
 * views, PlayFx then turns on one star per second until the list runs out, and letstart begins the
 * gold count. When the gold reaches its target, DisplayGold starts DisplayMoney. The steps share
 * the counters and beep flags, and sounds go through playOnce, which obeys the sound setting.
 * onStart calls Reset, which hides the views again, so play belongs after it.
 */
#include "level/MissionComplete.h"

#include <algorithm>
#include <string>

#include "platform/core/GameObject.h"
#include "profile/PlayerPrefManager.h"

using engine::field;

engine::Ref<MissionComplete> MissionComplete::missionComplete;

namespace {

constexpr float kStarPeriod = 1.0f;
constexpr float kGoldStartDelay = 0.5f;
constexpr float kMoneyStartDelay = 1.0f;
constexpr float kBeepDelay = 0.2f;
constexpr int kMoneyStep = 5;
// The money tick sounds when this many units of money have gone by since the last one.
constexpr int kMoneyTickSpan = 30;
constexpr std::size_t kResetEntries = 3;

// The stored setting is inverted: 0 means sound is on.
bool soundOn() { return PlayerPrefManager::GetBgMusic() == 0; }

void show(const engine::Ref<engine::GameObject>& object, bool on) {
    if (engine::GameObject* o = object.get()) o->setActive(on);
}

void showLabel(const engine::Ref<engine::Text>& label, bool on) {
    if (engine::Text* t = label.get()) t->gameObject().setActive(on);
}

// Hides at most kResetEntries entries; the min keeps a shorter list within its bounds.
void hideFirstEntries(const std::vector<engine::Ref<engine::GameObject>>& entries) {
    const std::size_t n = std::min(kResetEntries, entries.size());
    for (std::size_t i = 0; i < n; ++i) show(entries[i], false);
}

}  // namespace

void MissionComplete::reflect(engine::FieldVisitor& v) {
    // Levels without a separate reward view leave the cameras out.
    field(v, "mainCamra", mainCamra, engine::Need::Optional);
    field(v, "Fxcamra", Fxcamra, engine::Need::Optional);
    field(v, "CanvasBg", CanvasBg);
    field(v, "impactSound", impactSound);
    field(v, "CountingSound", CountingSound);
    field(v, "counterTimeDealayForGold", counterTimeDealayForGold, engine::kSeconds);
    field(v, "counterTimeDealayForMoney", counterTimeDealayForMoney, engine::kSeconds);
    field(v, "GoldText", GoldText);
    field(v, "MoneyText", MoneyText);
    field(v, "starFX", starFX);
    field(v, "EarnProperties", EarnProperties);
    // play is overloaded, so a lambda picks the version without arguments, which counts up to
    // whatever EarnGold and EarnMoney already hold.
    v.operation("play", [this] { play(); });
    v.operation("Reset", &MissionComplete::Reset);
    v.operation("DisplayGold", &MissionComplete::DisplayGold);
    v.operation("DisplayMoney", &MissionComplete::DisplayMoney);
    v.operation("playLastBeep", &MissionComplete::playLastBeep);
    v.operation("letstart", &MissionComplete::letstart);
}

void MissionComplete::onCreated() {
    // The first instance created takes the shared reference; a later one leaves it alone while it
    // is set.
    if (!missionComplete) missionComplete = this;
}

void MissionComplete::onStart() {
    timeToPlayCounterSound = 0;
    if (auto* source = gameObject().getComponent<engine::AudioSource>()) source->setEnabled(true);
    Reset();
}

void MissionComplete::showReward(bool on) {
    show(mainCamra, on);
    show(Fxcamra, on);
    show(CanvasBg, on);
}

void MissionComplete::play(int Gold, int Money) {
    EarnMoney = Money;
    EarnGold = Gold;
    play();
}

void MissionComplete::play() {
    showReward(true);
    invoke([this] { PlayFx(); }, kStarPeriod);
}

void MissionComplete::Reset() {
    showReward(false);
    showLabel(GoldText, false);
    showLabel(MoneyText, false);
    audioComp = gameObject().getComponent<engine::AudioSource>();
    hideFirstEntries(starFX);
    hideFirstEntries(EarnProperties);
    if (GoldText) GoldText->text.clear();
    if (MoneyText) MoneyText->text.clear();
    LastBeepoGold = false;
    LastBeepMoney = false;
}

void MissionComplete::playOnce(const std::shared_ptr<engine::AudioClip>& clip) {
    if (soundOn() && audioComp) audioComp->PlayOneShot(clip);
}

void MissionComplete::PlayFx() {
    // CurentStar is both the number of stars shown and the index of the next. With three stars
    // they appear 1, 2 and 3 seconds after play, this end branch runs at 4, and the gold starts at
    // 4.5.
    const auto star = static_cast<std::size_t>(CurentStar);
    if (star >= starFX.size()) {
        EnableGold = true;
        letstart();
        return;
    }
    playOnce(impactSound);
    show(starFX[star], true);
    // EarnProperties is matched to the stars by index and may be the shorter list.
    if (star < EarnProperties.size()) show(EarnProperties[star], true);
    ++CurentStar;
    invoke([this] { PlayFx(); }, kStarPeriod);
}

void MissionComplete::letstart() {
    if (EnableGold) invokeRepeating([this] { DisplayGold(); }, kGoldStartDelay, counterTimeDealayForGold);
}

void MissionComplete::DisplayGold() {
    showLabel(GoldText, true);
    if (GoldCounter >= EarnGold) {
        EnableGold = false;
        return;
    }
    ++GoldCounter;
    if (GoldText) GoldText->text = std::to_string(GoldCounter);
    playOnce(CountingSound);
    // Goes on only at the tick that reaches the target, so the closing beep and the money count
    // are started once.
    if (GoldCounter != EarnGold || LastBeepoGold) return;
    EnableMoney = true;
    invoke([this] { playLastBeep(); }, kBeepDelay);
    LastBeepoGold = true;
    invokeRepeating([this] { DisplayMoney(); }, kMoneyStartDelay, counterTimeDealayForMoney);
}

void MissionComplete::DisplayMoney() {
    showLabel(MoneyText, true);
    if (MoneyCounter < EarnMoney) {
        MoneyCounter += kMoneyStep;
        if (MoneyText) MoneyText->text = std::to_string(MoneyCounter);
        // The span is tested before the step is added. With steps of 5 the first tick sounds on
        // the seventh step, when 35 is shown, and the next on the thirteenth, at 65.
        if (timeToPlayCounterSound == kMoneyTickSpan) {
            playOnce(CountingSound);
            timeToPlayCounterSound = 0;
        }
        timeToPlayCounterSound += kMoneyStep;
    }
    // This method runs on a repeat, so the flag keeps the closing beep from being scheduled again
    // on later ticks.
    if (MoneyCounter == EarnMoney && !LastBeepMoney) {
        invoke([this] { playLastBeep(); }, kBeepDelay);
        LastBeepMoney = true;
    }
    EnableMoney = false;
}

void MissionComplete::playLastBeep() { playOnce(CountingSound); }
