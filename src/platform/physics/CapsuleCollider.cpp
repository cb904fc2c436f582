/*
 * Describes a scaled upright capsule to the physics.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CapsuleCollider::reflect(FieldVisitor& v) {
    Collider::reflect(v);
    field(v, "radius", radius, kExtent);
    field(v, "height", height, kReach);
}

ShapeDesc CapsuleCollider::shape(const glm::vec3& scale) const {
    const glm::vec3 s = glm::abs(scale);
    // The round section takes the wider scale: radius 0.5 at X 2, Z 3 gives 1.5.
    return capsuleDesc(std::abs(radius) * std::max(s.x, s.z), std::abs(height) * s.y);
}

}  // namespace engine
