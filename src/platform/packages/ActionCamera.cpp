/*
 * Plays a slow-motion shot: a camera follows a bullet to its target, then circles the target while
 * backing off. `Play` saves the time scale, hides the overlay and enables a camera above the main
 * one; the late update then picks flight, hold or end from the elapsed time. `finish` undoes these
 * changes and also runs when the component is disabled midway. A shot should be tracked before
 * `Play`, since its endpoints serve one playback. When idle, the object just keeps facing its
 * target.
 */
#include "platform/packages/ActionCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/packages/ScopeGun.h"
#include "platform/particles/ParticleEmitter.h"
#include "platform/render/Camera.h"
#include "platform/ui/Gui.h"

namespace engine {

namespace {
constexpr float kBulletStart = 0.6f;  // metres ahead of the muzzle
constexpr float kRise = 0.12f;
constexpr float kOrbitDegrees = 25.0f;
// At arrival the camera trails at 1 + 1.5 = 2.5 times `followDistance`.
constexpr float kArrivalFallBack = 1.5f;
const glm::vec3 kUp{0.0f, 1.0f, 0.0f};

// Eases in and out with no slope at either end: 0.25 gives 0.156 and 0.5 gives 0.5. The input must
// lie in 0 to 1.
float smooth(float x) { return x * x * (3.0f - 2.0f * x); }
}  // namespace

void ActionCamera::reflect(FieldVisitor& v) {
    field(v, "lookAt", lookAt, Need::Optional);
    field(v, "slowMotionScale", slowMotionScale, above(0).atMost(1));
    field(v, "flightSeconds", flightSeconds, above(0).atMost(60));
    field(v, "holdSeconds", holdSeconds, within(0, 60));
    field(v, "followDistance", followDistance, kMetres);
    field(v, "sideOffset", sideOffset, kMetres);
    field(v, "pullBack", pullBack, kMetres);
    field(v, "fieldOfView", fieldOfView, kFieldOfView);
    field(v, "playOnHeadShot", playOnHeadShot);
    field(v, "bulletModel", bulletModel, Need::Optional);
    v.operation("Play", &ActionCamera::Play);
}

void ActionCamera::onCreated() {
    view().setEnabled(false);
    if (GameObject* bullet = bulletModel.get()) bullet->setActive(false);
}

Camera& ActionCamera::view() {
    // Adds a camera when the object has none, so callers always get one.
    Camera* camera = gameObject().getComponent<Camera>();
    return camera ? *camera : *gameObject().addComponent<Camera>();
}

void ActionCamera::trackShot(const glm::vec3& from, const glm::vec3& to) {
    from_ = from;
    to_ = to;
    shotTracked_ = true;
}

void ActionCamera::Play() {
    // A second call while playing would save the slowed scale as the one to give back.
    if (playing_ || !isActiveAndEnabled()) return;
    // Without a tracked shot, the flight runs from the main camera, or this object if there is
    // none, to the current target.
    if (!shotTracked_) {
        const Camera* player = Camera::main(engine());
        from_ = player ? player->transform().position() : transform().position();
        to_ = target();
    }
    for (ScopeGun* gun : engine().findObjectsOfType<ScopeGun>())
        if (gun->scoped()) gun->leaveScope();
    playing_ = true;
    elapsed_ = 0.0f;
    Camera& camera = view();
    const Camera* player = Camera::main(engine());
    camera.depth = (player ? player->depth : 0) + 1;
    camera.fieldOfView = fieldOfView;
    camera.setEnabled(true);
    engine().service<engine::Gui>().setOverlayHidden(true);
    const float scale = engine().time().timeScale();
    baseScale_ = scale;
    // A paused game stays at 0, and a scale already below the slow-motion value is kept: 1 becomes
    // `slowMotionScale`, never the reverse.
    if (scale > 0.0f) engine().time().setTimeScale(std::min(scale, slowMotionScale));
    // Read back from the clock, so that later comparisons are with exactly the value it holds.
    appliedScale_ = engine().time().timeScale();
    launchBullet();
}

void ActionCamera::launchBullet() {
    GameObject* bullet = bulletModel.get();
    if (bullet) bullet->setActive(true);
    // Places the bullet at its start before the trails begin, so they do not emit from its old
    // position.
    fly(0.0f);
    if (!bullet) return;
    for (ParticleEmitter* trail : bullet->getComponentsInChildren<ParticleEmitter>()) trail->Play();
}

// Whoever changes the scale meanwhile (a pause, a resume) sets what is given back;
// a resume gets slow motion again.
void ActionCamera::followTimeScale() {
    Time& time = engine().time();
    // A pause sets 0, which is stored as the base and left alone. A resume to 1 makes 1 the base,
    // and the slow scale is applied again.
    if (time.timeScale() == appliedScale_) return;
    baseScale_ = time.timeScale();
    if (baseScale_ > 0.0f) time.setTimeScale(std::min(baseScale_, slowMotionScale));
    appliedScale_ = time.timeScale();
}

void ActionCamera::restoreTimeScale() {
    // If someone changed the scale since it was last applied, their value stands.
    if (engine().time().timeScale() == appliedScale_) engine().time().setTimeScale(baseScale_);
}

void ActionCamera::onLateUpdate() {
    if (!playing_) {
        if (GameObject* object = lookAt.get()) transform().lookAt(object->transform().position());
        return;
    }
    followTimeScale();
    const bool running = engine().time().timeScale() > 0.0f;
    // A pause shows its panel over the held frame.
    engine().service<engine::Gui>().setOverlayHidden(running);
    // Unscaled time keeps `flightSeconds` and `holdSeconds` in real seconds despite the slow
    // motion; paused frames add nothing.
    if (running) elapsed_ += engine().time().unscaledDeltaTime();
    view().fieldOfView = fieldOfView;
    // With `holdSeconds` at 0 the second test cannot pass after the first fails, so `hold` is
    // never reached with a zero divisor.
    if (elapsed_ < flightSeconds)
        fly(elapsed_ / flightSeconds);
    else if (elapsed_ < flightSeconds + holdSeconds)
        hold((elapsed_ - flightSeconds) / holdSeconds);
    else
        finish();
}

void ActionCamera::onDisable() {
    // Without this, disabling the component during a shot would leave the game slowed and the
    // overlay hidden.
    if (playing_) finish();
}

glm::vec3 ActionCamera::target() const {
    const GameObject* object = lookAt.get();
    // Read afresh on each call, so a moving object is followed; otherwise the shot's end point
    // serves.
    return object ? object->transform().position() : to_;
}

glm::vec3 ActionCamera::direction() const {
    const glm::vec3 path = to_ - from_;
    // Start and end may coincide, and a zero vector cannot be normalised.
    return glm::length(path) > 1e-4f ? glm::normalize(path) : transform().forward();
}

glm::vec3 ActionCamera::side() const {
    const glm::vec3 across = glm::cross(kUp, direction());
    // For a shot straight up or down the cross product vanishes, so the x axis stands in.
    return glm::length(across) > 1e-4f ? glm::normalize(across) : glm::vec3(1.0f, 0.0f, 0.0f);
}

// The bullet slows into the target; the camera rides behind it and turns to the
// target as it arrives.
void ActionCamera::fly(float progress) {
    const glm::vec3 dir = direction();
    const float length = glm::length(to_ - from_);
    // Fast first, then slowing: half the time covers 0.75 of the way.
    const float eased = 1.0f - (1.0f - progress) * (1.0f - progress);
    // For a shot of 100.6 metres, halfway gives 0.6 + 100 * 0.75 = 75.6. `min` stops a shot
    // shorter than the starting offset from overshooting its end.
    const float travelled = std::min(length, kBulletStart + (length - kBulletStart) * eased);
    const glm::vec3 bullet = from_ + dir * travelled;
    if (GameObject* model = bulletModel.get()) {
        model->transform().setPosition(bullet);
        model->transform().setRotation(glm::quatLookAtLH(dir, kUp));
    }
    // Stays 0 for the first 60 percent of the flight; at 0.8 it is 0.5, aiming midway between the
    // point ahead of the bullet and the target.
    const float turn = smooth(std::clamp((progress - 0.6f) / 0.4f, 0.0f, 1.0f));
    // Falling back as the bullet arrives keeps the whole target in view.
    const float behind = followDistance * (1.0f + kArrivalFallBack * turn);
    // Kept each frame so that `hold` starts exactly where the flight left the camera.
    flightEnd_ = bullet - dir * behind + side() * sideOffset + kUp * kRise;
    transform().setPosition(flightEnd_);
    transform().lookAt(glm::mix(bullet + dir * 3.0f, target(), turn));
}

// A slow turn around the target while backing off, watching it fall.
void ActionCamera::hold(float progress) {
    if (GameObject* model = bulletModel.get()) model->setActive(false);
    const glm::vec3 centre = target();
    // Measured from the shot's end point but applied around the current target, so the camera
    // moves along with a target that moves.
    const glm::vec3 offset = flightEnd_ - to_;
    const float eased = smooth(progress);
    const glm::quat orbit = glm::angleAxis(glm::radians(kOrbitDegrees * eased), kUp);
    // Stretches the offset by `pullBack` metres in all: a length of 4 with a pull-back of 2 ends
    // at factor 1.5, or 6 metres. The lower limit avoids dividing by zero.
    const float reach = 1.0f + pullBack * eased / std::max(0.1f, glm::length(offset));
    transform().setPosition(centre + orbit * offset * reach);
    transform().lookAt(centre);
}

void ActionCamera::finish() {
    playing_ = false;
    view().setEnabled(false);
    engine().service<engine::Gui>().setOverlayHidden(false);
    if (GameObject* model = bulletModel.get()) model->setActive(false);
    restoreTimeScale();
    // The next `Play` needs a newly tracked shot, or it falls back to the main camera and the
    // target.
    shotTracked_ = false;
}

ActionCamera* ActionCamera::find(Engine& engine) {
    const auto cameras = engine.findObjectsOfType<ActionCamera>();
    // With several in the scene the first one found is used; null when there is none.
    return cameras.empty() ? nullptr : cameras.front();
}

bool ActionCamera::anyPlaying(Engine& engine) {
    const auto cameras = engine.findObjectsOfType<ActionCamera>();
    return std::any_of(cameras.begin(), cameras.end(), [](const ActionCamera* c) { return c->isPlaying(); });
}

}  // namespace engine
