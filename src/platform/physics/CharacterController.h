#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/physics/PhysicsId.h"

namespace engine {

// A capsule moved by code: Move sweeps it through the static world, sliding
// along what it touches, and reports whether it ended on the ground.
class CharacterController : public Component {
    SNIPER_COMPONENT(CharacterController)

public:
    float radius = 0.4f;
    float height = 1.8f;
    glm::vec3 center{0.0f, 0.9f, 0.0f};
    float stepOffset = 0.3f;

    void reflect(FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;

    // Moves by a world-space displacement; returns true when something below was touched.
    bool Move(const glm::vec3& motion);
    bool isGrounded() const { return grounded_; }
    // Empty while the controller is not registered with the physics world.
    ShapeId physicsId() const { return id_; }

private:
    ShapeId id_;
    bool grounded_ = false;
};

}  // namespace engine
