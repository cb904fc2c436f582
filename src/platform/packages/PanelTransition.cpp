/*
 * Drives a panel in and out by tweening its scale or alpha. Show, Hide and HideNow each first call
 * off whatever is under way, which also records the resting look the first time, and then start a
 * tween or switch the panel off. Hide pairs its tween with a delayed switch-off of the same
 * length, and the switch-off puts the resting look back.
 */
#include "platform/packages/PanelTransition.h"

#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"

namespace engine {

namespace {

// Every scene keeps its click player on an object of this name.
constexpr const char* kClickPlayer = "ButtonSFX";

}  // namespace

void PanelTransition::reflect(FieldVisitor& v) {
    field(v, "panel", panel);
    field(v, "transition", transition);
    if (transition != "scale" && transition != "fade" && transition != "none")
        v.refuse("transition", "must be scale, fade or none");
    if (transition == "fade" && panel && !panel->getComponent<CanvasGroup>())
        v.refuse("transition", "fade needs a CanvasGroup on the panel");
    field(v, "showSeconds", showSeconds, kSeconds);
    field(v, "showEase", showEase);
    if (!Easing::named(showEase)) v.refuse("showEase", "must be " + Easing::namesList());
    field(v, "hideSeconds", hideSeconds, kSeconds);
    field(v, "hideEase", hideEase);
    if (!Easing::named(hideEase)) v.refuse("hideEase", "must be " + Easing::namesList());
    field(v, "clickSound", clickSound);
    v.operation("Show", &PanelTransition::Show);
    v.operation("Hide", &PanelTransition::Hide);
    v.operation("HideNow", &PanelTransition::HideNow);
}

// The resting look is taken before the first transition changes it.
void PanelTransition::callOffTransition() {
    // Taken once only: a transition cut short leaves the panel part-way, and reading it again then
    // would make a half-shrunk panel the resting look.
    if (!rest_.known) {
        rest_.scale = std::as_const(*panel).transform().localScale;
        if (const CanvasGroup* group = panel->getComponent<CanvasGroup>()) rest_.alpha = group->alpha;
        rest_.known = true;
    }
    // Without this, a Show during a Hide would still be switched off when the earlier delay ran
    // out.
    cancelInvoke();
    engine().service<TweenSystem>().stop(tween_);
}

void PanelTransition::Show() {
    GameObject* shown = panel.get();
    if (!shown) return;
    if (clickSound) playClick();
    callOffTransition();
    // Must be read before setActive. A panel that was off grows from zero, while one caught half
    // hidden is given no start value, so it is not thrown back to nothing.
    const bool wasOff = !shown->activeSelf();
    shown->setActive(true);
    tween_ = play(true, showSeconds, Easing::named(showEase).value_or(Ease::Linear), wasOff);
}

void PanelTransition::Hide() {
    GameObject* hidden = panel.get();
    if (!hidden || !hidden->activeSelf()) return;
    callOffTransition();
    // With no tween to wait for, the panel goes off at once instead of lingering for hideSeconds.
    if (transition == "none") return switchOff();
    tween_ = play(false, hideSeconds, Easing::named(hideEase).value_or(Ease::Linear), false);
    // Uses the same unscaled clock as the tween, so a paused game still finishes hiding.
    invoke([this] { switchOff(); }, hideSeconds, Clock::Unscaled);
}

void PanelTransition::HideNow() {
    if (!panel) return;
    callOffTransition();
    switchOff();
}

bool PanelTransition::transitioning() const { return engine().service<TweenSystem>().playing(tween_); }

void PanelTransition::playClick() {
    if (GameObject* player = engine().find(kClickPlayer)) player->sendMessage("PlayButtonSound");
}

// Returns 0 when the transition is "none", the same value tween_ holds before any tween has been
// started.
TweenId PanelTransition::play(bool in, float seconds, Ease ease, bool fromNothing) {
    TweenSystem& tweens = engine().service<TweenSystem>();
    TweenOptions options;
    options.ease = ease;
    options.clock = Clock::Unscaled;
    if (transition == "scale") {
        if (fromNothing) options.from = glm::vec4(0.0f);
        return tweens.scaleTo(*panel, in ? rest_.scale : glm::vec3(0.0f), seconds, Space::Local,
                              std::move(options));
    }
    if (transition == "fade") {
        if (fromNothing) options.from = glm::vec4(0.0f);
        return tweens.alphaTo(*panel, in ? rest_.alpha : 0.0f, seconds, std::move(options));
    }
    return 0;
}

void PanelTransition::switchOff() {
    // Looked up again because this may run after a delay, by which time the panel can be gone.
    GameObject* hidden = panel.get();
    if (!hidden) return;
    hidden->setActive(false);
    hidden->transform().localScale = rest_.scale;
    if (CanvasGroup* group = hidden->getComponent<CanvasGroup>()) group->alpha = rest_.alpha;
}

}  // namespace engine
