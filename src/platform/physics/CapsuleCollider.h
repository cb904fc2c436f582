#pragma once

#include "platform/physics/Collider.h"

namespace engine {

// An upright (local Y) capsule; height includes both caps.
class CapsuleCollider : public Collider {
    SNIPER_COMPONENT(CapsuleCollider)

public:
    float radius = 0.5f;
    float height = 2.0f;
    void reflect(FieldVisitor& v) override;
    ShapeDesc shape(const glm::vec3& scale) const override;
};

}  // namespace engine
