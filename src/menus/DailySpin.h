#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Component.h"
#include "platform/packages/TweenSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "profile/ButtonSoundLookup.h"

namespace engine {
class PrefStore;
}

// The spin wheel's panel: a strip of prize pictures (`layout`) that slides under a pointer to the next
// prize of a fixed cycle, 1 gold, 750 money, 2 gold, which "spin" remembers. A spin needs one granted by
// the hub's wheel button and keeps what it drew as the pending prize, with the cycle's step, in one
// transaction; the prize panel shows 1.5 s after the strip stops, and its claim pays the pending prize
// once and closes the wheel. A prize left unclaimed is shown again whenever the wheel opens.
class DailySpin : public engine::Component {
    SNIPER_COMPONENT(DailySpin)

public:
    static constexpr const char* kGrantedKey = "SpinGranted";
    // 0 when nothing waits, else the outcome drawn plus one.
    static constexpr const char* kPendingKey = "SpinPending";
    static constexpr int kOutcomes = 3;
    static constexpr float kSpinSeconds = 5.0f;
    static constexpr float kPanelDelaySeconds = 1.5f;

    engine::Ref<engine::RectTransform> layout;
    engine::Ref<engine::GameObject> gold1Panal;
    engine::Ref<engine::GameObject> MoneyPanal;
    engine::Ref<engine::GameObject> gold2Panal;
    engine::Ref<engine::GameObject> GetPanalInBonus;
    engine::Ref<engine::GameObject> spinbtn;
    // The strip's x that brings each outcome's picture under the pointer, in cycle order, and where the
    // strip rests whenever the wheel opens.
    std::vector<float> stops = {-6574.0f, -9862.0f, -10634.0f};
    glm::vec3 restPosition{-336.75f, 17.0f, 0.0f};

    // The outcome waiting to be claimed, or -1; a damaged value holds none.
    static int pendingPrize(const engine::PrefStore& prefs);
    static bool spinGranted(const engine::PrefStore& prefs);

    void reflect(engine::FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;

    void SpinWheel();
    void OpenPanal();
    void waitForpanal();
    void Claim1Gold();
    void Clam1Fuel();
    void Claim2Gold();

private:
    engine::Button* spinButton() const;
    void choosePanel(int outcome);
    void slideTo(float target);
    void claim(int outcome);

    float x = 0.0f;
    engine::TweenId slide_ = 0;
    ButtonSoundLookup sound_;
};
