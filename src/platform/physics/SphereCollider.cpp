#include "platform/physics/SphereCollider.h"

namespace engine {

void SphereCollider::reflect(FieldVisitor& v) {
    Collider::reflect(v);
    field(v, "radius", radius);
}

}  // namespace engine
