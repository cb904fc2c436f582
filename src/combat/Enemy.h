/*
 * Declares the wanderer's tunable values and the state it carries between frames. The tunables
 * pass through reflect(), while the timer, fall speed and movement vector stay private and change
 * as onUpdate() runs.
 */
#pragma once

#include <string>

#include "platform/animation/Animation.h"
#include "platform/core/Component.h"
#include "platform/physics/CharacterController.h"

// A wanderer: after each thinking delay it picks a random patrol point and
// either runs toward it or stands idle, falling under its own gravity.
class Enemy : public engine::Component {
    SNIPER_COMPONENT(Enemy)

public:
    static constexpr int kRun = 0;
    static constexpr int kIdle = 1;

    float GravityMult = 1.0f;
    // Blend rate toward the running direction: at 10 and dt 0.02, a fifth of the difference is
    // closed per frame.
    float Slip = 10.0f;
    engine::Ref<engine::Animation> AnimationObject;
    float Speed = 3.0f;
    // Half the side of the square that patrol points are drawn from.
    float PatolDistance = 200.0f;
    float AiDelayMax = 10.0f;
    float AiDelayMin = 1.0f;
    glm::vec3 targetPosition{0.0f};
    std::string RunPose = "Run";
    std::string IdlePose = "Idle";
    float DistanceToGround = 0.1f;

    void reflect(engine::FieldVisitor& v) override;
    void onStart() override;
    void onUpdate() override;

    bool GroundChecking();

    int currentState() const { return state; }
    float fallVelocity() const { return fallvelocity; }

private:
    void think(float dt);
    void turnTowardPatrolPoint(const glm::vec3& direction, float dt);
    void steer(const glm::vec3& direction, float dt);
    bool bodyCentre(glm::vec3& centre) const;

    float fallvelocity = 0.0f;
    glm::vec3 moveDirection{0.0f};
    int state = kRun;
    // Seconds until the next choice; starting at zero makes the first update choose at once.
    float timethink = 0.0f;
    engine::Ref<engine::CharacterController> characterController;
    bool isGrounded = false;
};
