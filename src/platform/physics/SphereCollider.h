#pragma once

#include "platform/physics/Collider.h"

namespace engine {

// A sphere around `center`; the largest scale axis scales the radius.
class SphereCollider : public Collider {
    SNIPER_COMPONENT(SphereCollider)

public:
    float radius = 0.5f;
    void reflect(FieldVisitor& v) override;
    ShapeDesc shape(const glm::vec3& scale) const override;
};

}  // namespace engine
