/*
 * Describes a scaled box to the physics.
 */
#include "platform/physics/BoxCollider.h"

namespace engine {

void BoxCollider::reflect(FieldVisitor& v) {
    Collider::reflect(v);
    field(v, "size", size, kExtent);
}

ShapeDesc BoxCollider::shape(const glm::vec3& scale) const {
    // Half extents; absolute values keep mirrored scales from turning them negative.
    return boxDesc(glm::abs(size) * glm::abs(scale) * 0.5f);
}

}  // namespace engine
