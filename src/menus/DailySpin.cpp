/*
 * Decides and saves a spin's prize before anything moves, so the animation merely reveals it.
 * SpinWheel spends the granted spin and stores the pending prize, then the slide ends in
 * OpenPanal, which after a delay runs waitForpanal to show the result. The claim buttons pay
 * through claim(), which clears the pending prize. Because that prize lives in the prefs, onEnable
 * can offer it again after an interrupted spin.
 */
#include "menus/DailySpin.h"

#include <array>
#include <string>

#include "menus/MenuLoad.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Limits.h"
#include "platform/core/PrefStore.h"
#include "profile/Data.h"
#include "profile/PlayerPrefManager.h"
#include "profile/Saturating.h"

using engine::field;

namespace {

struct Outcome {
    const char* logLine;
    bool gold;
    int amount;
};

// The position here is the outcome's number, shared with `stops`, the panels in choosePanel and
// the claim methods. Reordering one means reordering them all.
constexpr std::array<Outcome, DailySpin::kOutcomes> kCycle = {{
    {"Gold1", true, 1},
    {"Fuel1", false, 750},
    {"Gold2", true, 2},
}};

}  // namespace

// Stored one higher than the outcome, so that 0 can mean nothing is pending: 2 gives outcome 1,
// while 0 or 4 gives -1.
int DailySpin::pendingPrize(const engine::PrefStore& prefs) {
    const int stored = prefs.getInt(kPendingKey);
    return stored >= 1 && stored <= kOutcomes ? stored - 1 : -1;
}

bool DailySpin::spinGranted(const engine::PrefStore& prefs) { return prefs.getInt(kGrantedKey) > 0; }

void DailySpin::reflect(engine::FieldVisitor& v) {
    field(v, "layout", layout);
    field(v, "gold1Panal", gold1Panal);
    field(v, "MoneyPanal", MoneyPanal);
    field(v, "gold2Panal", gold2Panal);
    field(v, "GetPanalInBonus", GetPanalInBonus);
    field(v, "spinbtn", spinbtn);
    field(v, "stops", stops, engine::within(kOutcomes, kOutcomes));
    field(v, "restPosition", restPosition);
    v.operation("SpinWheel", &DailySpin::SpinWheel);
    v.operation("OpenPanal", &DailySpin::OpenPanal);
    v.operation("waitForpanal", &DailySpin::waitForpanal);
    v.operation("Claim1Gold", &DailySpin::Claim1Gold);
    v.operation("Clam1Fuel", &DailySpin::Clam1Fuel);
    v.operation("Claim2Gold", &DailySpin::Claim2Gold);
}

// Whatever happened before, the wheel opens at rest, live only with a spin to spend, and a prize won
// earlier is offered again straight away.
void DailySpin::onEnable() {
    sound_.lookUp(engine());
    if (engine::RectTransform* strip = layout.get())
        strip->anchoredPosition = {restPosition.x, restPosition.y};
    const engine::PrefStore& prefs = engine().prefs();
    const int pending = pendingPrize(prefs);
    // A pending prize keeps the button off even when a spin is granted, since there is room for
    // one pending prize and a new draw would overwrite it.
    if (engine::Button* button = spinButton()) button->interactable = pending < 0 && spinGranted(prefs);
    if (pending >= 0) choosePanel(pending);
    if (engine::GameObject* result = GetPanalInBonus.get()) result->setActive(pending >= 0);
}

// A slide or a delay left running would open the prize panel of a wheel nobody looks at.
void DailySpin::onDisable() {
    // Stopping loses no prize: it stays pending in the prefs until claimed. cancelInvoke covers
    // the delay that OpenPanal may already have started.
    engine().service<engine::TweenSystem>().stop(slide_);
    slide_ = 0;
    cancelInvoke();
}

engine::Button* DailySpin::spinButton() const {
    engine::GameObject* carrier = spinbtn.get();
    return carrier ? carrier->getComponent<engine::Button>() : nullptr;
}

void DailySpin::SpinWheel() {
    engine::PrefStore& prefs = engine().prefs();
    // The size check also protects the index into `stops` further down.
    if (!spinGranted(prefs) || pendingPrize(prefs) >= 0 || stops.size() != kOutcomes) {
        engine().log().write("Spin wheel: no spin to spend");
        return;
    }
    if (engine::Button* button = spinButton()) button->interactable = false;
    int spin = PlayerPrefManager::GetSpin();
    // The counter walks through the outcomes in order and then starts over: after outcome 2 it is
    // saved as 3, which the next spin turns back into 0.
    if (spin < 0 || spin >= kOutcomes) spin = 0;
    {
        // The three writes commit together, so a spin is not spent without its prize, nor a prize
        // recorded with the spin still available.
        engine::PrefTransaction draw(prefs, engine::PrefDurability::Synced);
        PlayerPrefManager::SetSpin(spin + 1);
        prefs.setInt(kPendingKey, spin + 1);
        prefs.setInt(kGrantedKey, 0);
        draw.commit();
    }
    engine().log().write(kCycle[static_cast<std::size_t>(spin)].logLine);
    x = stops[static_cast<std::size_t>(spin)];
    sound_.playButton();
    // Chosen before the slide, because the steps that open the result later are not told the
    // outcome.
    choosePanel(spin);
    slideTo(x);
}

void DailySpin::choosePanel(int outcome) {
    const std::array<engine::GameObject*, kOutcomes> panels = {gold1Panal.get(), MoneyPanal.get(),
                                                               gold2Panal.get()};
    for (int i = 0; i < kOutcomes; ++i)
        if (engine::GameObject* panel = panels[static_cast<std::size_t>(i)]) panel->setActive(i == outcome);
}

// Only x moves: the strip keeps its height.
void DailySpin::slideTo(float target) {
    engine::RectTransform* strip = layout.get();
    // With no strip to move, the result still opens after its usual delay.
    if (!strip) {
        OpenPanal();
        return;
    }
    engine::TweenOptions options;
    // OutBack runs slightly past the stop and then settles back on it.
    options.ease = engine::Ease::OutBack;
    options.clock = engine::Clock::Unscaled;
    // The slide's end calls OpenPanal by its name, so this text must match the operation
    // registered in reflect().
    options.then(gameObject(), "DailySpin", "OpenPanal");
    // The handle is kept so that onDisable can stop the slide.
    slide_ = engine().service<engine::TweenSystem>().anchorTo(*strip, {target, strip->anchoredPosition.y},
                                                              kSpinSeconds, options);
}

void DailySpin::OpenPanal() {
    invoke([this] { waitForpanal(); }, kPanelDelaySeconds, engine::Clock::Unscaled);
}

void DailySpin::waitForpanal() {
    sound_.playButton();
    menus::showPanel(*this, GetPanalInBonus.get());
}

void DailySpin::Claim1Gold() { claim(0); }
void DailySpin::Clam1Fuel() { claim(1); }
void DailySpin::Claim2Gold() { claim(2); }

// The prize and its clearing land together, so it is paid exactly once.
void DailySpin::claim(int outcome) {
    engine::PrefStore& prefs = engine().prefs();
    // A second press finds the pending value cleared, reads -1 and is refused, as is the button of
    // a different outcome.
    if (pendingPrize(prefs) != outcome) {
        engine().log().write("Spin wheel: that prize is not waiting to be claimed");
        return;
    }
    const Outcome& prize = kCycle[static_cast<std::size_t>(outcome)];
    {
        engine::PrefTransaction pay(prefs, engine::PrefDurability::Synced);
        if (prize.gold)
            PlayerPrefManager::SetGold(saturatingAdd(PlayerPrefManager::GetGold(), prize.amount));
        else
            PlayerPrefManager::SetMoney(saturatingAdd(PlayerPrefManager::GetMoney(), prize.amount));
        prefs.setInt(kPendingKey, 0);
        pay.commit();
    }
    Data::RaiseOnUpdateValue();
    // Hides the wheel's own object, not just the result panel.
    menus::hidePanel(*this, &gameObject());
}
