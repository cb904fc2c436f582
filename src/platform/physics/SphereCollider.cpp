/*
 * Derives the sphere's size from the radius and the scale.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

void SphereCollider::reflect(FieldVisitor& v) {
    Collider::reflect(v);
    field(v, "radius", radius, kExtent);
}

ShapeDesc SphereCollider::shape(const glm::vec3& scale) const {
    // Signs are dropped: radius 0.5 at scale (1, -3, 2) gives 1.5.
    const glm::vec3 s = glm::abs(scale);
    return sphereDesc(std::abs(radius) * std::max({s.x, s.y, s.z}));
}

}  // namespace engine
