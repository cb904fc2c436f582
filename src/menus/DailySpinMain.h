#pragma once

#include "menus/BonusGate.h"
#include "platform/core/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

// The hub's way to the spin wheel: its button opens once its wait since the last press is over, counting
// down meanwhile. A press grants one spin with its stamp in one transaction. While the wheel still holds
// that spin, or a prize won and not claimed, the button stays open and a press grants nothing more, so the
// player can always go back to it; such a prize opens the wheel by itself on the hub's first free moment.
class DailySpinMain : public engine::Component {
    SNIPER_COMPONENT(DailySpinMain)

public:
    static constexpr const char* kStampKey = "LastSpinClick";

    engine::Ref<engine::Button> bounsBtn;
    float msToWait = 2400000.0f;
    engine::Ref<engine::Text> bonustimer;
    engine::Ref<engine::GameObject> readyDot;
    // The wheel's panel, opened to offer a prize left unclaimed.
    engine::Ref<engine::GameObject> wheel;
    // Seconds left of the wait at the last readiness test; negative once it is over.
    float secondsLeft = 0.0f;

    void reflect(engine::FieldVisitor& v) override;
    void onStart() override;
    void onUpdate() override;

    bool IsChestReady();
    void BounusClick();

private:
    bool wheelHolds() const;
    // No question, daily prize or other panel is open or still to come.
    bool screenFree();
    // Locks the button and hides the marker.
    void wait();

    BonusGate gate_{kStampKey, {" h ", " m ", " s "}};
    bool offering_ = false;
};
