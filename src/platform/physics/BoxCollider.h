#pragma once

#include "platform/physics/Collider.h"

namespace engine {

// A box of `size` (local units) around `center`.
class BoxCollider : public Collider {
    SNIPER_COMPONENT(BoxCollider)

public:
    glm::vec3 size{1.0f};
    void reflect(FieldVisitor& v) override;
    ShapeDesc shape(const glm::vec3& scale) const override;
};

}  // namespace engine
