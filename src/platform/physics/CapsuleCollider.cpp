#include "platform/physics/CapsuleCollider.h"

namespace engine {

void CapsuleCollider::reflect(FieldVisitor& v) {
    Collider::reflect(v);
    field(v, "radius", radius);
    field(v, "height", height);
}

}  // namespace engine
