/*
 * Keeps a camera behind a target and eases it there frame by frame. Each late update runs
 * applyControls, which changes the limited distance, height and pan values, and then follow, which
 * turns them into a place and a look point in the target's own space, lets the bumper correct the
 * place, and eases position before rotation. The static operations all go through Instance and
 * fall back to null, zero or default values when there is no rig. Target changes pass through
 * retarget, so the bumper's ignore list stays in step with the target.
 */
#include "camera/SmoothCameraAdvanced.h"

#include <algorithm>
#include <cmath>
#include <glm/gtx/norm.hpp>
#include <optional>

#include "platform/core/ClassWideState.h"
#include "platform/core/Engine.h"
#include "platform/input/TouchInput.h"
#include "platform/packages/ModelMarker.h"
#include "platform/physics/PhysicsWorld.h"

using engine::Engine;
using engine::GameObject;
using engine::Transform;

engine::Ref<SmoothCameraAdvanced> SmoothCameraAdvanced::instance;

void SmoothCameraAdvanced::resetClassWideState() { instance = nullptr; }

namespace {

// The constructor of this namespace-scope object hands the reset over, so nothing here has to call
// it.
const engine::ClassWideState::Owner kClassWideState(&SmoothCameraAdvanced::resetClassWideState);

// Compared with a squared distance, so it stands for 0.00001 units between two places.
constexpr float kSamePlace = 1e-10f;
constexpr float kTinyLength = 1e-6f;
constexpr int kLeftArrow = 276;
constexpr int kRightArrow = 275;

// The part of the remaining way covered this frame: damping 5 over 0.02 seconds gives 0.1. A long
// frame of 0.25 seconds would give 1.25 and is held at 1, so the camera cannot overshoot.
float share(float seconds, float damping) { return std::clamp(seconds * damping, 0.0f, 1.0f); }

// Both positions taken as arrows from the world origin: the direction turns through the share of the angle
// between them while the length goes linearly. Where the angle has no plane (an arrow of no length, or two
// opposite ones) the straight line is the only sound path.
glm::vec3 arc(const glm::vec3& from, const glm::vec3& to, float t) {
    const float a = glm::length(from), b = glm::length(to);
    if (a < kTinyLength || b < kTinyLength) return glm::mix(from, to, t);
    const glm::vec3 da = from / a, db = to / b;
    // Rounding can push the dot product just past 1, for which acos gives NaN.
    const float cosine = std::clamp(glm::dot(da, db), -1.0f, 1.0f);
    const float angle = std::acos(cosine);
    const float sine = std::sin(angle);
    // Also catches arrows that point the same way, where the division below would be by almost
    // zero.
    if (sine < kTinyLength) return glm::mix(from, to, t);
    // Halfway from (2, 0, 0) to (0, 4, 0) both weights are about 0.707 and the length is 3, giving
    // about (2.12, 2.12, 0).
    const glm::vec3 direction = (std::sin((1.0f - t) * angle) * da + std::sin(t * angle) * db) / sine;
    return direction * glm::mix(a, b, t);
}

glm::vec3 moved(const glm::vec3& from, const glm::vec3& to, MovementType type, float t) {
    // A full share returns the goal itself, free of rounding from the blend.
    if (type == MovementType::Instant || t >= 1.0f) return to;
    if (type == MovementType::LinearInterpolation) return glm::mix(from, to, t);
    return arc(from, to, t);
}

glm::quat turned(const glm::quat& from, glm::quat to, MovementType type, float t) {
    if (type == MovementType::Instant || t >= 1.0f) return to;
    if (type == MovementType::SphericalLinearInterpolation) return glm::slerp(from, to, t);
    // Through the shorter way round.
    if (glm::dot(from, to) < 0.0f) to = -to;
    // A straight blend of two unit quaternions comes out shorter than one, so it is normalised to
    // stay a pure rotation.
    return glm::normalize(glm::lerp(from, to, t));
}

// Forward along `direction`, up as near `up` as it allows; `otherUp` serves when the view runs along `up`.
// None when there is no direction to look along.
std::optional<glm::quat> lookRotation(const glm::vec3& direction, const glm::vec3& up,
                                      const glm::vec3& otherUp) {
    if (glm::length(direction) < kTinyLength) return std::nullopt;
    const glm::vec3 forward = glm::normalize(direction);
    // Above 0.9999 the view is within about 0.8 degrees of `up`, or of its opposite because of the
    // abs, and `up` no longer fixes the roll.
    const glm::vec3 chosen = std::abs(glm::dot(forward, glm::normalize(up))) > 0.9999f ? otherUp : up;
    return glm::quatLookAtLH(forward, glm::normalize(chosen));
}

}  // namespace

std::vector<CameraControl> SmoothCameraAdvanced::defaultControls() {
    // A wheel reading of 0.1 in a 0.02 second frame changes distance by -0.4, height by -0.2 and
    // the look lift by -0.1, so all three shrink together when scrolling forward.
    return {{TargetEnum::Distance, MouseCodeEnum::ScrollWheel, 2.0f},
            {TargetEnum::Height, MouseCodeEnum::ScrollWheel, 1.0f},
            {TargetEnum::PanY, MouseCodeEnum::ScrollWheel, 0.5f},
            {TargetEnum::PanX, kLeftArrow, -1.0f},
            {TargetEnum::PanX, kRightArrow, 1.0f}};
}

SmoothCameraAdvanced* SmoothCameraAdvanced::Instance() {
    // A registered rig is returned without asking again whether it is active; the search below
    // runs only while none is registered.
    if (instance) return instance.get();
    for (SmoothCameraAdvanced* rig : Engine::current().findObjectsOfType<SmoothCameraAdvanced>())
        if (rig->isActiveAndEnabled()) {
            instance = rig;
            return rig;
        }
    return nullptr;
}

Transform* SmoothCameraAdvanced::CameraTransform() {
    SmoothCameraAdvanced* rig = Instance();
    return rig ? &rig->cameraTransform() : nullptr;
}

GameObject* SmoothCameraAdvanced::Target() {
    SmoothCameraAdvanced* rig = Instance();
    return rig ? rig->target.get() : nullptr;
}

void SmoothCameraAdvanced::setTarget(GameObject* followed) {
    // Only swaps the target; unlike FocusOn it neither attaches the rig to it nor changes the
    // framing.
    if (SmoothCameraAdvanced* rig = Instance()) rig->retarget(followed);
}

engine::CameraBumper* SmoothCameraAdvanced::Bumper() {
    SmoothCameraAdvanced* rig = Instance();
    return rig ? &rig->bumper : nullptr;
}

std::vector<CameraControl>* SmoothCameraAdvanced::Controls() {
    SmoothCameraAdvanced* rig = Instance();
    // Points at the rig's own list, so edits reach the next applyControls. The pointer must not
    // outlive the rig.
    return rig ? &rig->controls : nullptr;
}

glm::vec3 SmoothCameraAdvanced::LookAtOffset() {
    SmoothCameraAdvanced* rig = Instance();
    return rig ? rig->lookAtOffset : glm::vec3(0.0f);
}

void SmoothCameraAdvanced::setLookAtOffset(const glm::vec3& offset) {
    if (SmoothCameraAdvanced* rig = Instance()) rig->lookAtOffset = offset;
}

glm::vec3 SmoothCameraAdvanced::RuntimeOffset() {
    SmoothCameraAdvanced* rig = Instance();
    // Holds only the two pans; distance and height are not part of it.
    return rig ? glm::vec3(rig->panX.current, rig->panY.current, 0.0f) : glm::vec3(0.0f);
}

MovementType SmoothCameraAdvanced::RotationType() {
    SmoothCameraAdvanced* rig = Instance();
    // Without a rig this reads as 0, which is MovementType::Instant.
    return static_cast<MovementType>(rig ? rig->rotationType : 0);
}

void SmoothCameraAdvanced::setRotationType(MovementType type) {
    if (SmoothCameraAdvanced* rig = Instance()) rig->rotationType = static_cast<int>(type);
}

MovementType SmoothCameraAdvanced::TranslationType() {
    SmoothCameraAdvanced* rig = Instance();
    return static_cast<MovementType>(rig ? rig->translationType : 0);
}

void SmoothCameraAdvanced::setTranslationType(MovementType type) {
    if (SmoothCameraAdvanced* rig = Instance()) rig->translationType = static_cast<int>(type);
}

LimitedFloat SmoothCameraAdvanced::Distance() {
    SmoothCameraAdvanced* rig = Instance();
    // A copy: changing it does nothing to the rig until it is passed to setDistance. Without a rig
    // it is 0 with the full float range.
    return rig ? rig->distance : LimitedFloat{};
}

void SmoothCameraAdvanced::setDistance(const LimitedFloat& value) {
    // Replaces the limits along with the value. Nothing is clamped here, so a current value
    // outside the limits stays until the next write to it.
    if (SmoothCameraAdvanced* rig = Instance()) rig->distance = value;
}

LimitedFloat SmoothCameraAdvanced::Height() {
    SmoothCameraAdvanced* rig = Instance();
    return rig ? rig->height : LimitedFloat{};
}

void SmoothCameraAdvanced::setHeight(const LimitedFloat& value) {
    if (SmoothCameraAdvanced* rig = Instance()) rig->height = value;
}

LimitedFloat SmoothCameraAdvanced::PanX() {
    SmoothCameraAdvanced* rig = Instance();
    return rig ? rig->panX : LimitedFloat{};
}

void SmoothCameraAdvanced::setPanX(const LimitedFloat& value) {
    if (SmoothCameraAdvanced* rig = Instance()) rig->panX = value;
}

LimitedFloat SmoothCameraAdvanced::PanY() {
    SmoothCameraAdvanced* rig = Instance();
    return rig ? rig->panY : LimitedFloat{};
}

void SmoothCameraAdvanced::setPanY(const LimitedFloat& value) {
    if (SmoothCameraAdvanced* rig = Instance()) rig->panY = value;
}

float SmoothCameraAdvanced::Damping() {
    SmoothCameraAdvanced* rig = Instance();
    return rig ? rig->damping : 0.0f;
}

void SmoothCameraAdvanced::setDamping(float value) {
    // Not held to the range reflect gives; share still limits the easing step, so a negative
    // damping gives a step of 0.
    if (SmoothCameraAdvanced* rig = Instance()) rig->damping = value;
}

float SmoothCameraAdvanced::RotationDamping() {
    SmoothCameraAdvanced* rig = Instance();
    return rig ? rig->rotationDamping : 0.0f;
}

void SmoothCameraAdvanced::setRotationDamping(float value) {
    if (SmoothCameraAdvanced* rig = Instance()) rig->rotationDamping = value;
}

void SmoothCameraAdvanced::FocusOn(GameObject* followed) {
    if (SmoothCameraAdvanced* rig = Instance()) rig->focus(followed);
}

void SmoothCameraAdvanced::ResetPosition() {
    if (SmoothCameraAdvanced* rig = Instance()) rig->reframe();
}

void SmoothCameraAdvanced::UpdateCamera(float seconds) {
    // Bindings go first so that follow already uses this frame's values.
    applyControls(seconds);
    follow(seconds);
}

void SmoothCameraAdvanced::applyControls(float seconds) {
    const engine::TouchInput& input = engine().service<engine::TouchInput>();
    for (const CameraControl& control : controls) {
        const float change = control.Value(input, seconds);
        // Skipping zero also avoids a write, and any write would clamp a stored start value lying
        // outside its limits.
        if (change == 0.0f) continue;
        switch (control.Target()) {
            case TargetEnum::Height:
                height = height + change;
                break;
            case TargetEnum::Distance:
                // The sum keeps the limits of the old value: with a minimum of 1, 1.2 and a change
                // of -0.4 end at 1.
                distance = distance + change;
                break;
            case TargetEnum::PanX:
                panX = panX + change;
                break;
            case TargetEnum::PanY:
                panY = panY + change;
                break;
            // Accepted as a binding's target but changes nothing on the rig.
            case TargetEnum::Pivot:
                break;
        }
    }
}

void SmoothCameraAdvanced::follow(float seconds) {
    GameObject* followed = target.get();
    if (!followed) return;
    const Transform& pivot = followed->transform();
    Transform& lens = cameraTransform();
    const glm::mat4 frame = pivot.worldMatrix();
    // A point in the target's space: pan 0, height 1 and distance 3 give (0, 1, -3), behind the
    // target because forward is positive z. The final 1 makes the matrix apply the target's
    // position as well.
    glm::vec3 wanted = frame * glm::vec4(panX.current, height.current, -distance.current, 1.0f);
    const glm::vec3 now = lens.position();
    if (glm::length2(wanted - now) < kSamePlace) return;
    // The bumper's answer replaces the wanted place before the easing, so the lens heads for the
    // corrected spot.
    wanted = bumper.UpdatePosition(engine().service<engine::PhysicsWorld>(), pivot, lens, wanted,
                                   seconds * damping);
    lens.setPosition(moved(now, wanted, static_cast<MovementType>(translationType), share(seconds, damping)));
    // The same panX shifts both the lens and the look point, so panning slides the view sideways
    // instead of turning it.
    const glm::vec3 look =
        frame * glm::vec4(lookAtOffset + glm::vec3(panX.current, panY.current, 0.0f), 1.0f);
    // Uses the lens position just set, so the turn fits where the camera is now. The target's
    // forward serves as up when the view runs along the target's up.
    const std::optional<glm::quat> wantedTurn =
        lookRotation(look - lens.position(), pivot.up(), pivot.forward());
    // A lens sitting on the look point has no direction to face and keeps its present rotation.
    if (!wantedTurn) return;
    lens.setRotation(turned(lens.rotation(), *wantedTurn, static_cast<MovementType>(rotationType),
                            share(seconds, rotationDamping)));
}

void SmoothCameraAdvanced::focus(GameObject* followed) {
    // Done before the null test, so focusing on nothing still clears the old target.
    retarget(followed);
    if (!followed) return;
    gameObject().setParent(followed);
    const engine::ModelMarker* marker = followed->getComponent<engine::ModelMarker>();
    // Without a marker there is no height to frame by, so the current offsets stay.
    if (!marker) return;
    const float h = marker->height();
    lookAtOffset = {0.0f, h, 0.0f};
    // The setters clamp: a model 1.8 high gives height 2.3 and distance 2.8 within the default
    // limits, while one 5 high asks for height 5.5 and gets 5.
    height.setCurrent(h + 0.5f);
    distance.setCurrent(h + 1.0f);
    panY.setCurrent(0.0f);
    panX.setCurrent(0.0f);
}

void SmoothCameraAdvanced::reframe() {
    const engine::ModelMarker* marker = target ? target->getComponent<engine::ModelMarker>() : nullptr;
    if (!marker) return;
    lookAtOffset = {0.0f, marker->height(), 0.0f};
    panX.setCurrent(0.0f);
}

void SmoothCameraAdvanced::retarget(GameObject* followed) {
    // The old target leaves the ignore list before the new one joins. In this order, setting the
    // same target again leaves it ignored.
    bumper.Unignore(target.get());
    target = followed;
    bumper.Ignore(followed);
}

Transform& SmoothCameraAdvanced::cameraTransform() {
    // The rig's own object is put on the ignore list at first use. Since follow fetches the lens
    // before asking the bumper, the entry is in place by then.
    if (!cameraResolved_) {
        bumper.Ignore(&gameObject());
        cameraResolved_ = true;
    }
    return transform();
}

void SmoothCameraAdvanced::reflect(engine::FieldVisitor& v) {
    using engine::field;
    // Matches the three MovementType values, which the casts in follow rely on.
    constexpr engine::Limits kMovement = engine::within(0, 2);
    constexpr engine::Limits kDamping = engine::within(0.0, 1000.0);
    field(v, "target", target, engine::Need::Optional);
    field(v, "bumper", bumper);
    field(v, "controls", controls, engine::within(0, 64));
    field(v, "lookAtOffset", lookAtOffset, engine::kMetres);
    field(v, "rotationType", rotationType, kMovement);
    field(v, "translationType", translationType, kMovement);
    field(v, "distance", distance);
    field(v, "height", height);
    field(v, "panX", panX);
    field(v, "panY", panY);
    field(v, "damping", damping, kDamping);
    field(v, "rotationDamping", rotationDamping, kDamping);
    // Bound to the methods of this rig, so a stored binding acts on the rig it names and not on
    // the one Instance finds.
    v.operation("FocusOn", &SmoothCameraAdvanced::focus);
    v.operation("ResetPosition", &SmoothCameraAdvanced::reframe);
}

// On the first frame rather than at creation, so a model built when its own object is created (a person's
// look) is measured whichever of the two a scene lists first.
void SmoothCameraAdvanced::onStart() {
    // Passing the rig's own target back through focus puts it on the bumper's ignore list, which
    // loading the field alone does not do here.
    if (target) focus(target.get());
}

void SmoothCameraAdvanced::onLateUpdate() { UpdateCamera(engine().time().deltaTime()); }
