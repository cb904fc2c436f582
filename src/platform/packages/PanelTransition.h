#pragma once

#include <glm/glm.hpp>
#include <string>

#include "platform/core/Component.h"
#include "platform/packages/TweenSystem.h"

namespace engine {

// Shows and hides a panel with a transition on the unscaled clock, so it plays
// while the game is paused. Show plays the click sound (when the scene has its
// click player and `clickSound` is on), switches the panel on and grows it
// ("scale") or fades it ("fade", through the panel's CanvasGroup) in; Hide
// plays the way back and switches the panel off when it ends; HideNow switches
// it off at once. A panel switched off is left at its resting scale and alpha,
// so whatever shows it next shows it whole. Sit it on an object that stays on:
// controls reach only running components.
class PanelTransition : public Component {
    SNIPER_COMPONENT(PanelTransition)

public:
    Ref<GameObject> panel;
    std::string transition = "scale";  // scale, fade or none
    float showSeconds = 0.25f;
    std::string showEase = "easeOutBack";
    float hideSeconds = 0.2f;
    std::string hideEase = "easeInQuad";
    bool clickSound = true;

    void reflect(FieldVisitor& v) override;

    void Show();
    void Hide();
    void HideNow();
    bool transitioning() const;

private:
    struct Rest {
        glm::vec3 scale{1.0f};
        float alpha = 1.0f;
        bool known = false;
    };

    // Ends a running transition and a pending switch-off; the panel must be alive.
    void callOffTransition();
    void playClick();
    TweenId play(bool in, float seconds, Ease ease, bool fromNothing);
    void switchOff();

    Rest rest_;
    TweenId tween_ = 0;
};

}  // namespace engine
