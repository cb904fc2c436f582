/*
 * Turns device input into calls on the gun and keeps the rig's rotation as two angles, yaw and
 * pitch. onUpdate() polls fire, breath, zoom and look in that order, so a scope or zoom change
 * already sets the look speed of the same frame. Keys and on-screen buttons share Fire(), Reload()
 * and ScopeButton(), which check for themselves whether input is taken. Each turn of the rig ends
 * in applyView(), which rebuilds the local rotation from the two angles.
 */
#include "platform/packages/ShooterInput.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Engine.h"
#include "platform/core/PrefStore.h"
#include "platform/packages/ActionCamera.h"
#include "platform/packages/ScopeControls.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputRouter.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Slider.h"

namespace engine {

namespace {
// A camera off the rig's pivot moves as the rig turns, so the turn is refined
// until the view settles on the target.
constexpr int kAimPasses = 16;
constexpr float kAimSettled = 1e-7f;

// Pitch is applied first and yaw second, so yaw turns about the parent's up axis and the view
// gains no roll.
glm::quat yawPitch(float yawDegrees, float pitchDegrees) {
    return glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0.0f, 1.0f, 0.0f)) *
           glm::angleAxis(glm::radians(pitchDegrees), glm::vec3(1.0f, 0.0f, 0.0f));
}
}  // namespace

void ShooterInput::reflect(FieldVisitor& v) {
    field(v, "gun", gun);
    field(v, "zoomSlider", zoomSlider, Need::Optional);
    field(v, "holdBreathButton", holdBreathButton, Need::Optional);
    field(v, "sensitivity", sensitivity, above(0).atMost(100));
    field(v, "sensitivityKey", sensitivityKey);
    field(v, "invertKey", invertKey);
    field(v, "lookYawRange", lookYawRange, within(0, 180));
    field(v, "lookPitchUp", lookPitchUp, within(0, 90));
    field(v, "lookPitchDown", lookPitchDown, within(0, 90));
    v.operation("ScopeButton", &ShooterInput::ScopeButton);
    v.operation("Fire", &ShooterInput::Fire);
    v.operation("Reload", &ShooterInput::Reload);
}

void ShooterInput::onStart() {
    // Keep the heading the scene gave the rig.
    faceAlong(transform().localRotation * glm::vec3(0.0f, 0.0f, 1.0f));
    // The middle of the look range for turn(), taken once faceAlong() has worked out the angles.
    startYaw_ = yaw_;
    startPitch_ = pitch_;
}

// The reverse of yawPitch(): (1, 0, 0) gives yaw 90 and pitch 0. The vector must not be zero. The
// look range is not applied here, so AimAt() can leave angles outside it until the next turn().
void ShooterInput::faceAlong(const glm::vec3& localForward) {
    const glm::vec3 forward = glm::normalize(localForward);
    yaw_ = glm::degrees(std::atan2(forward.x, forward.z));
    pitch_ = glm::degrees(-std::asin(std::clamp(forward.y, -1.0f, 1.0f)));
    applyView();
}

// A frozen clock is a paused game, and while the bullet camera plays the view
// is not the rig's: the rig neither turns nor shoots.
bool ShooterInput::takesInput() const {
    return engine().time().timeScale() > 0.0f && !ActionCamera::anyPlaying(engine());
}

void ShooterInput::onUpdate() {
    if (!takesInput()) {
        // The gun keeps the last breath input it was given, so it must be told to let go before
        // returning.
        if (gun) gun->holdBreath(false);
        return;
    }
    engine().service<engine::InputRouter>().requestAim();
    readFire();
    readBreath();
    readZoom();
    readLook();
}

void ShooterInput::onLateUpdate() {
    Slider* slider = zoomSlider.get();
    if (!slider) return;
    // The maximum is updated before the value, so the index is set on a slider that already spans
    // the gun's levels.
    if (const ScopeGun* rifle = gun.get();
        rifle && slider->maxValue != static_cast<float>(rifle->highestZoomLevel()))
        slider->setMaxValue(static_cast<float>(rifle->highestZoomLevel()));
    if (static_cast<int>(slider->value()) != zoomIndex_) slider->setValue(static_cast<float>(zoomIndex_));
}

// A rig that stops (the level decided) neither keeps a pull for later nor goes on holding its breath.
void ShooterInput::onDisable() {
    if (gun) gun->letGo();
}

void ShooterInput::readBreath() {
    if (!gun) return;
    const Button* button = holdBreathButton.get();
    const bool pressed = button && button->pressed && button->isActiveAndEnabled();
    gun->holdBreath(pressed || engine().service<engine::KeyBindings>().held(KeyBindings::Action::HoldBreath));
}

void ShooterInput::readFire() {
    using Action = KeyBindings::Action;
    const KeyBindings& keys = engine().service<engine::KeyBindings>();
    ScopeGun* rifle = gun.get();
    // A click shorter than a frame is pressed and released before anyone looks.
    if (keys.held(Action::Fire) || keys.pressed(Action::Fire)) Fire();
    // A key press is dropped while the gun reloads; without a gun it still goes through, and the
    // scope controls are told.
    if (keys.pressed(Action::Scope) && !(rifle && rifle->reloading())) ScopeButton();
    if (keys.pressed(Action::Reload)) Reload();
}

void ShooterInput::Fire() {
    if (gun && takesInput()) gun->Shoot();
}

void ShooterInput::Reload() {
    if (gun && takesInput()) gun->Reload();
}

void ShooterInput::readZoom() {
    ScopeGun* rifle = gun.get();
    const KeyBindings& keys = engine().service<engine::KeyBindings>();
    // Opposite presses in one frame cancel: 3 in and 1 out make 2 steps, which the clamp below
    // holds inside the gun's levels.
    const int notches =
        keys.presses(KeyBindings::Action::ZoomIn) - keys.presses(KeyBindings::Action::ZoomOut);
    if (notches == 0 || !rifle) return;
    ZoomSlider(std::clamp(zoomIndex_ + notches, 0, std::max(0, rifle->highestZoomLevel())));
}

float ShooterInput::sensitivityScale() const {
    const int percent = engine().prefs().getInt(sensitivityKey, kDefaultSensitivityPercent);
    return static_cast<float>(std::clamp(percent, kMinSensitivityPercent, kMaxSensitivityPercent)) / 100.0f;
}

float ShooterInput::degreesPerCount() const {
    float scale = sensitivity * sensitivityScale();
    const ScopeGun* rifle = gun.get();
    if (!rifle) return scale;
    // The tangents of the half angles compare the widths of the two views. With 60 degrees
    // unzoomed and 30 zoomed, tan 15 / tan 30 is about 0.46, so 0.07 degrees per count becomes
    // about 0.032.
    const float half = glm::radians(rifle->viewFieldOfView()) * 0.5f;
    const float unzoomedHalf = glm::radians(rifle->unzoomedFieldOfView()) * 0.5f;
    return scale * std::tan(half) / std::tan(unzoomedHalf);
}

void ShooterInput::readLook() {
    const glm::vec2 counts = engine().service<engine::InputRouter>().look();
    if (counts == glm::vec2(0.0f)) return;
    const float degrees = degreesPerCount();
    // Screen rows grow downwards, and so does the pitch, unless the player turned that round.
    const float rows = engine().prefs().getInt(invertKey, 0) == 1 ? -1.0f : 1.0f;
    turn(counts.x * degrees, rows * counts.y * degrees);
}

// Limits are measured from the starting angles, not the current ones: a start pitch of 0 with the
// default ranges allows -30 to 40. The 89 degree bounds stop a steep start from reaching the
// vertical.
void ShooterInput::turn(float yawDegrees, float pitchDegrees) {
    yaw_ = std::clamp(yaw_ + yawDegrees, startYaw_ - lookYawRange, startYaw_ + lookYawRange);
    // Positive pitch looks down.
    pitch_ = std::clamp(pitch_ + pitchDegrees, std::max(-89.0f, startPitch_ - lookPitchUp),
                        std::min(89.0f, startPitch_ + lookPitchDown));
    applyView();
}

void ShooterInput::applyView() { transform().localRotation = yawPitch(yaw_, pitch_); }

bool ShooterInput::carries(const GameObject& object) const {
    for (const GameObject* node = &object; node; node = node->parent())
        if (node == &gameObject()) return true;
    return false;
}

void ShooterInput::AimAt(const glm::vec3& worldPoint) {
    Camera* camera = Camera::main(engine());
    if (camera && !carries(camera->gameObject())) {
        // A camera off the rig does not follow its turns: it is turned itself.
        camera->transform().lookAt(worldPoint);
        return;
    }
    Transform& view = camera ? camera->transform() : transform();
    for (int pass = 0; pass < kAimPasses; ++pass) {
        const glm::vec3 toTarget = worldPoint - view.position();
        if (glm::length(toTarget) < 1e-6f) return;
        if (1.0f - glm::dot(glm::normalize(toTarget), view.forward()) < kAimSettled) return;
        // The rotation the rig needs so the view, carried along, faces the target.
        const glm::quat viewInRig = glm::inverse(transform().rotation()) * view.rotation();
        const glm::quat wanted = glm::quatLookAtLH(glm::normalize(toTarget), glm::vec3(0.0f, 1.0f, 0.0f));
        const glm::quat rigWorld = wanted * glm::inverse(viewInRig);
        // World rotation is parent times local, so taking the local part off leaves the parent's.
        const glm::quat parentWorld = transform().rotation() * glm::inverse(transform().localRotation);
        // Only the forward direction is kept, so any roll in the solved rotation is dropped; the
        // next pass measures the error that remains.
        faceAlong(glm::inverse(parentWorld) * rigWorld * glm::vec3(0.0f, 0.0f, 1.0f));
    }
}

void ShooterInput::ScopeButton() {
    if (!takesInput()) return;
    if (gun) gun->ToggleScope();
    const auto controls = engine().findObjectsOfType<ScopeControls>();
    if (!controls.empty()) controls.front()->ZoomButton();
}

void ShooterInput::ZoomSlider(int target) {
    ScopeGun* rifle = gun.get();
    const int step = target > zoomIndex_ ? 1 : -1;
    // ZoomAdjust() moves one level per call, so going from 0 to 3 calls it three times with +1,
    // and an unchanged target not at all.
    for (int level = zoomIndex_; level != target; level += step)
        if (rifle) rifle->ZoomAdjust(step);
    zoomIndex_ = target;
}

}  // namespace engine
