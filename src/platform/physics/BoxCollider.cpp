#include "platform/physics/BoxCollider.h"

namespace engine {

void BoxCollider::reflect(FieldVisitor& v) {
    Collider::reflect(v);
    field(v, "size", size);
}

}  // namespace engine
