#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/physics/PhysicsId.h"

namespace engine {

// Makes the collider on the same object a moving body. A kinematic body follows
// its transform and pushes others; a dynamic one is moved by the simulation and
// writes its pose back to the transform after every physics step.
class Rigidbody : public Component {
    SNIPER_COMPONENT(Rigidbody)

public:
    enum class ForceMode { Force, Impulse };

    float mass = 1.0f;
    bool useGravity = true;

    void reflect(FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;

    bool isKinematic() const { return kinematic_; }
    void setKinematic(bool on);
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& velocity);
    // Empty while the body is not registered with the physics world.
    BodyId physicsId() const { return id_; }

private:
    BodyId id_;
    bool kinematic_ = false;
};

}  // namespace engine
