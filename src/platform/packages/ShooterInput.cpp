#include "platform/packages/ShooterInput.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Engine.h"
#include "platform/input/TouchInput.h"
#include "platform/packages/ScopeControls.h"
#include "platform/render/Camera.h"

namespace engine {

namespace {
// A camera off the rig's pivot moves as the rig turns, so the turn is refined
// until the view settles on the target.
constexpr int kAimPasses = 16;
constexpr float kAimSettled = 1e-7f;

glm::quat yawPitch(float yawDegrees, float pitchDegrees) {
    return glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0.0f, 1.0f, 0.0f)) *
           glm::angleAxis(glm::radians(pitchDegrees), glm::vec3(1.0f, 0.0f, 0.0f));
}
}  // namespace

void ShooterInput::reflect(FieldVisitor& v) {
    field(v, "gun", gun);
    field(v, "sensitivity", sensitivity);
    field(v, "pitchLimit", pitchLimit);
    v.operation("ScopeButton", [this] { ScopeButton(); });
}

void ShooterInput::onStart() {
    // Keep the heading the scene gave the rig.
    faceAlong(transform().localRotation * glm::vec3(0.0f, 0.0f, 1.0f));
}

void ShooterInput::faceAlong(const glm::vec3& localForward) {
    const glm::vec3 forward = glm::normalize(localForward);
    yaw_ = glm::degrees(std::atan2(forward.x, forward.z));
    pitch_ = glm::degrees(-std::asin(std::clamp(forward.y, -1.0f, 1.0f)));
    applyView();
}

void ShooterInput::onUpdate() {
    // A frozen clock is a paused game: the rig neither turns nor shoots.
    if (engine().time().timeScale() <= 0.0f) return;
    readFire();
    readScroll();
    readLook();
}

void ShooterInput::readFire() {
    TouchInput& input = engine().input();
    ScopeGun* rifle = gun.get();
    if (input.GetButton("Fire1") && rifle) rifle->Shoot();
    if (input.GetButtonDown("Fire2") && !(rifle && rifle->reloading())) ScopeButton();
    if (input.GetKeyDown("R") && rifle) rifle->Reload();
}

void ShooterInput::readScroll() {
    ScopeGun* rifle = gun.get();
    scrollCarry_ += engine().input().GetAxis("Mouse ScrollWheel");
    const int steps = static_cast<int>(scrollCarry_);
    if (steps == 0 || !rifle) return;
    scrollCarry_ -= static_cast<float>(steps);
    ZoomSlider(std::clamp(zoomIndex_ + steps, 0, std::max(0, rifle->highestZoomLevel())));
}

void ShooterInput::readLook() {
    TouchInput& input = engine().input();
    const float dx = input.GetAxis("Mouse X");
    const float dy = input.GetAxis("Mouse Y");
    if (dx == 0.0f && dy == 0.0f) return;
    // Magnified views turn slower so the cross-hair moves the same on screen.
    float scale = sensitivity;
    if (ScopeGun* rifle = gun.get()) scale *= rifle->viewFieldOfView() / rifle->unzoomedFieldOfView();
    turn(dx * scale, -dy * scale);
}

void ShooterInput::turn(float yawDegrees, float pitchDegrees) {
    yaw_ += yawDegrees;
    pitch_ = std::clamp(pitch_ + pitchDegrees, -pitchLimit, pitchLimit);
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
        const glm::quat parentWorld = transform().rotation() * glm::inverse(transform().localRotation);
        faceAlong(glm::inverse(parentWorld) * rigWorld * glm::vec3(0.0f, 0.0f, 1.0f));
    }
}

void ShooterInput::ScopeButton() {
    if (gun) gun->ToggleScope();
    const auto controls = engine().findObjectsOfType<ScopeControls>();
    if (!controls.empty()) controls.front()->ZoomButton();
}

void ShooterInput::ZoomSlider(int target) {
    ScopeGun* rifle = gun.get();
    const int step = target > zoomIndex_ ? 1 : -1;
    for (int level = zoomIndex_; level != target; level += step)
        if (rifle) rifle->ZoomAdjust(step);
    zoomIndex_ = target;
}

}  // namespace engine
