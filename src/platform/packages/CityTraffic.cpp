#include "platform/packages/CityTraffic.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace engine {

void CityTraffic::reflect(FieldVisitor& v) {
    field(v, "speed", speed, within(0, 60));
    field(v, "length", length, above(0).atMost(1.0e4));
}

void CityTraffic::onStart() { start_ = transform().localPosition; }

void CityTraffic::onUpdate() {
    travelled_ = std::fmod(travelled_ + speed * engine().time().deltaTime(), length);
    Transform& placement = gameObject().transform();
    placement.localPosition = start_ + placement.localRotation * glm::vec3(0.0f, 0.0f, travelled_);
}

}  // namespace engine
