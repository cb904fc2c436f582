/*
 * Works as a small state machine run from onUpdate: IsChestReady refreshes secondsLeft and says
 * whether the button may open, then the gate updates the button and timer from that answer and
 * calls back wait to lock them. The grant and the pending prize live in the preferences, so this
 * component and the wheel's panel share state only through those keys. onStart must load the gate
 * before anything asks it for the time left.
 */
#include "menus/DailySpinMain.h"

#include "menus/DailyRewad.h"
#include "menus/DailySpin.h"
#include "menus/MenuLoad.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Limits.h"
#include "platform/core/PrefStore.h"
#include "platform/ui/ModalStack.h"

using engine::field;

void DailySpinMain::reflect(engine::FieldVisitor& v) {
    field(v, "bounsBtn", bounsBtn);
    field(v, "msToWait", msToWait, engine::above(0.0).atMost(BonusGate::kLongestWaitMs));
    field(v, "bonustimer", bonustimer);
    field(v, "readyDot", readyDot);
    field(v, "wheel", wheel, engine::Need::Optional);
    v.operation("IsChestReady", [this] { IsChestReady(); });
    v.operation("BounusClick", &DailySpinMain::BounusClick);
}

void DailySpinMain::onStart() {
    gate_.load(engine());
    if (!IsChestReady()) wait();
    // Read once, at start: a prize that becomes pending later in this scene does not set the flag,
    // so the wheel is not opened by itself for it.
    offering_ = DailySpin::pendingPrize(engine().prefs()) >= 0;
}

// A ready gate that stops being ready (the clock put back, the wheel's spin spent) waits again.
void DailySpinMain::onUpdate() {
    if (offering_ && screenFree()) {
        // Cleared before the panel is shown, so the offer is made once and closing the wheel does
        // not bring it back on the next frame.
        offering_ = false;
        menus::showPanel(*this, wheel.get());
    }
    const bool ready = IsChestReady();
    gate_.follow(bounsBtn.get(), bonustimer.get(), ready, secondsLeft, [this] { wait(); });
}

bool DailySpinMain::screenFree() {
    if (!engine().service<engine::ModalStack>().empty()) return false;
    return !DailyRewad::instence || DailyRewad::isRewarBoxActive;
}

bool DailySpinMain::wheelHolds() const {
    const engine::PrefStore& prefs = engine().prefs();
    return DailySpin::spinGranted(prefs) || DailySpin::pendingPrize(prefs) >= 0;
}

bool DailySpinMain::IsChestReady() {
    secondsLeft = gate_.secondsLeft(engine(), msToWait);
    // Exactly zero seconds still counts as waiting; only a negative value ends the wait. A held
    // spin or prize overrides the clock.
    if (secondsLeft >= 0.0f && !wheelHolds()) return false;
    if (engine::GameObject* marker = readyDot.get()) marker->setActive(true);
    return true;
}

// The grant and its stamp land together: a stamp without the spin would make the player wait for nothing.
void DailySpinMain::BounusClick() {
    if (!IsChestReady()) {
        engine().log().write("Spin wheel: the wheel's button is not ready yet");
        return;
    }
    // A press while the wheel holds something skips the stamp too, so going back to the wheel does
    // not restart the wait.
    if (!wheelHolds()) {
        engine::PrefTransaction grant(engine().prefs(), engine::PrefDurability::Synced);
        const std::uint64_t stamp = gate_.stampNow(engine());
        engine().prefs().setInt(DailySpin::kGrantedKey, 1);
        grant.commit();
        // The gate is told of the press only after the commit, with the same stamp that was
        // stored.
        gate_.pressedAt(stamp);
    }
    wait();
}

void DailySpinMain::wait() {
    if (engine::GameObject* marker = readyDot.get()) marker->setActive(false);
    if (engine::Button* button = bounsBtn.get()) button->interactable = false;
}
