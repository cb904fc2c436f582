/*
 * Holds two toggles, zoom and held breath, and keeps the zoom slider's visibility in step with the
 * first. At start it looks up the shooter input on the player's rig, hides the slider and shows
 * the four buttons. Code elsewhere can read the breath toggle through holdingBreath.
 */
#include "level/GameInput.h"

#include "platform/core/GameObject.h"

using engine::field;

engine::Ref<GameInput> GameInput::sigalton;

namespace {

template <class T>
void showOwner(const engine::Ref<T>& component, bool on) {
    // Switches the object that owns the component, not the component itself; an empty reference is
    // skipped.
    if (T* c = component.get()) c->gameObject().setActive(on);
}

// A component on the rig itself wins over those below it; null means neither search found one.
engine::ShooterInput* kitInputOf(engine::GameObject& rig) {
    if (auto* input = rig.getComponent<engine::ShooterInput>()) return input;
    const auto below = rig.getComponentsInChildren<engine::ShooterInput>(true);
    return below.empty() ? nullptr : below.front();
}

}  // namespace

void GameInput::reflect(engine::FieldVisitor& v) {
    field(v, "Player", Player);
    field(v, "zoomSlider", zoomSlider);
    field(v, "fireButton", fireButton);
    field(v, "zoomButton", zoomButton);
    field(v, "holdButton", holdButton);
    field(v, "reloadButton", reloadButton);
    v.operation("ZoomButton", &GameInput::ZoomButton);
    v.operation("HoldBreathButton", &GameInput::HoldBreathButton);
    v.operation("FireButton", &GameInput::FireButton);
    v.operation("ReloadButton", &GameInput::ReloadButton);
    v.operation("ZoomSlider", &GameInput::ZoomSlider);
    v.operation("DisableZoomingScopeImage", &GameInput::DisableZoomingScopeImage);
}

void GameInput::onCreated() { sigalton = this; }

void GameInput::onStart() {
    if (Player) mobileInput = kitInputOf(*Player);
    showOwner(zoomSlider, false);
    showOwner(fireButton, true);
    showOwner(zoomButton, true);
    showOwner(holdButton, true);
    showOwner(reloadButton, true);
}

void GameInput::ZoomButton() {
    ZoomButtonCheck = !ZoomButtonCheck;
    showOwner(zoomSlider, ZoomButtonCheck);
    // Runs on opening and on closing alike, so a zoom starts from zero whatever the slider showed
    // last.
    if (zoomSlider) zoomSlider->setValue(0.0f);
}

void GameInput::HoldBreathButton() { HoldBreathCheck = !HoldBreathCheck; }

// The kit reads firing, reloading and the slider itself; the panel's bindings only need a target.
void GameInput::FireButton() {}
void GameInput::ReloadButton() {}
void GameInput::ZoomSlider() {}

void GameInput::DisableZoomingScopeImage() {
    showOwner(zoomSlider, false);
    ZoomButtonCheck = false;
}
