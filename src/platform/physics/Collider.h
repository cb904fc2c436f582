#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/physics/ColliderShape.h"
#include "platform/physics/PhysicsId.h"

namespace engine {

class PhysicsWorld;

// A collision shape following its object's world transform (scale included).
// A trigger reports entries but does not block. Without a Rigidbody on the same
// object the collider is static, or moved kinematically with its object.
class Collider : public Component {
public:
    bool isTrigger = false;
    glm::vec3 center{0.0f};

    void reflect(FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;

    // World-space axis-aligned bounds of the shape.
    void bounds(glm::vec3& min, glm::vec3& max) const;
    // The shape's world dimensions under the object's scale.
    virtual ShapeDesc shape(const glm::vec3& scale) const = 0;

    // Empty while the collider is not registered with the physics world.
    ShapeId physicsId() const { return id_; }

protected:
    Collider() = default;

private:
    ShapeId id_;
};

}  // namespace engine
