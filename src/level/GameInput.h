#pragma once

#include "platform/core/Component.h"
#include "platform/packages/ShooterInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"

// The in-level input panel: the zoom slider and the four shooting buttons.
class GameInput : public engine::Component {
    SNIPER_COMPONENT(GameInput)

public:
    static engine::Ref<GameInput> sigalton;
    // Puts the class-wide values back as a fresh launch finds them.
    static void resetClassWideState();

    engine::Ref<engine::GameObject> Player;
    engine::Ref<engine::Slider> zoomSlider;
    engine::Ref<engine::Button> fireButton;
    engine::Ref<engine::Button> zoomButton;
    engine::Ref<engine::Button> holdButton;
    engine::Ref<engine::Button> reloadButton;

    void reflect(engine::FieldVisitor& v) override;
    void onCreated() override;
    void onStart() override;

    void ZoomButton();
    void HoldBreathButton();
    void FireButton();
    void ReloadButton();
    void ZoomSlider();
    void DisableZoomingScopeImage();

    bool holdingBreath() const { return HoldBreathCheck; }

private:
    engine::Ref<engine::ShooterInput> mobileInput;
    bool HoldBreathCheck = false;
    // True while the slider is meant to be visible; ZoomButton and DisableZoomingScopeImage change
    // both together.
    bool ZoomButtonCheck = false;
};
