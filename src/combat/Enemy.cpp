/*
 * Drives a wanderer one frame at a time: the patrol point and state are renewed when the thinking
 * timer has run out, the ground is probed, and the turn and horizontal movement follow from the
 * direction to that point. Vertical speed is kept apart in fallvelocity and joined to
 * moveDirection just before the move. Without an animation player or a character controller, the
 * steps that need them are skipped.
 */
#include "combat/Enemy.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

using engine::field;
using engine::Need;

namespace {
constexpr float kTurnRate = 5.0f;
constexpr float kFade = 0.3f;
constexpr float kGravity = -90.0f;
constexpr float kProbeMargin = 0.1f;
const glm::vec3 kUp{0.0f, 1.0f, 0.0f};

// Interpolation weights past 1 would overshoot the goal on a long frame.
float weight(float t) { return std::clamp(t, 0.0f, 1.0f); }

// Zero when the point is reached, so no direction is made up.
glm::vec3 unitOrZero(const glm::vec3& v) {
    const float length = glm::length(v);
    return length > 1e-6f ? v / length : glm::vec3(0.0f);
}
}  // namespace

void Enemy::reflect(engine::FieldVisitor& v) {
    field(v, "GravityMult", GravityMult);
    field(v, "Slip", Slip, engine::within(0, 1000));
    field(v, "AnimationObject", AnimationObject, Need::Optional);
    field(v, "Speed", Speed, engine::within(0, 1000));
    field(v, "PatolDistance", PatolDistance, engine::kReach);
    field(v, "AiDelayMax", AiDelayMax, engine::kSeconds);
    field(v, "AiDelayMin", AiDelayMin, engine::kSeconds);
    // The thinking delay is drawn between these two, so the lower bound must not pass the upper.
    if (AiDelayMin > AiDelayMax) v.refuse("AiDelayMin", "must not be greater than AiDelayMax");
    field(v, "targetPosition", targetPosition, engine::kMetres);
    field(v, "RunPose", RunPose);
    field(v, "IdlePose", IdlePose);
    field(v, "DistanceToGround", DistanceToGround, engine::kReach);
}

void Enemy::onStart() {
    if (!AnimationObject) AnimationObject = gameObject().getComponent<engine::Animation>();
    characterController = gameObject().getComponent<engine::CharacterController>();
    if (engine::Animation* player = AnimationObject.get()) player->PlayQueued(IdlePose);
}

void Enemy::onUpdate() {
    const float dt = engine().time().deltaTime();
    think(dt);
    isGrounded = GroundChecking();
    const glm::vec3 position = transform().position();
    // Levelling the goal with the body keeps the direction horizontal, so the character turns
    // without pitching up or down.
    targetPosition.y = position.y;
    const glm::vec3 direction = unitOrZero(targetPosition - position);
    turnTowardPatrolPoint(direction, dt);
    steer(direction, dt);
    // Must follow steer(), which writes the whole vector: idling zeroes it, and running blends its
    // y toward the level direction.
    moveDirection.y = fallvelocity;
    if (engine::CharacterController* body = characterController.get()) body->Move(moveDirection * Speed * dt);
    // Added after the move, so it acts from the next frame: with GravityMult 1 and dt 0.02 the
    // value falls by 1.8.
    if (!isGrounded) fallvelocity += GravityMult * kGravity * dt;
}

void Enemy::think(float dt) {
    if (timethink > 0.0f) {
        timethink -= dt;
        return;
    }
    engine::Random& random = engine().random();
    // The square is centred on the coordinate origin, not on the enemy; the y of 0 is replaced in
    // onUpdate().
    targetPosition = {random.range(-PatolDistance, PatolDistance), 0.0f,
                      random.range(-PatolDistance, PatolDistance)};
    timethink = random.range(AiDelayMin, AiDelayMax);
    state = random.range(0, 2);
}

void Enemy::turnTowardPatrolPoint(const glm::vec3& direction, float dt) {
    // A zero vector gives no heading to build a look rotation from, so the present one is kept.
    if (direction == glm::vec3(0.0f)) return;
    const glm::quat goal = glm::quatLookAtLH(direction, kUp);
    // With dt 0.02 the weight is 0.1, a tenth of the remaining turn; from dt 0.2 upward the turn
    // completes in one frame.
    transform().setRotation(glm::slerp(transform().rotation(), goal, weight(kTurnRate * dt)));
}

void Enemy::steer(const glm::vec3& direction, float dt) {
    engine::Animation* player = AnimationObject.get();
    if (state == kRun) {
        if (player) player->CrossFade(RunPose, kFade);
        moveDirection = glm::mix(moveDirection, direction, weight(Slip * dt));
    } else {
        if (player) player->CrossFade(IdlePose, kFade);
        moveDirection = glm::vec3(0.0f);
    }
}

// The collider's box centre takes precedence over the controller's offset. On false, centre is
// left unwritten and must not be read.
bool Enemy::bodyCentre(glm::vec3& centre) const {
    if (const auto* shape = gameObject().getComponent<engine::Collider>()) {
        glm::vec3 min, max;
        shape->bounds(min, max);
        centre = (min + max) * 0.5f;
        return true;
    }
    if (const engine::CharacterController* body = characterController.get()) {
        centre = transform().position() + body->center;
        return true;
    }
    return false;
}

bool Enemy::GroundChecking() {
    glm::vec3 centre;
    if (!bodyCentre(centre)) return false;
    if (characterController && characterController->isGrounded()) return true;
    // The ray starts at the body's centre, so DistanceToGround is measured from there, not from
    // the feet; the default 0.1 plus the margin reaches 0.2 down.
    return engine()
        .service<engine::PhysicsWorld>()
        .raycast(centre, -kUp, DistanceToGround + kProbeMargin)
        .has_value();
}
