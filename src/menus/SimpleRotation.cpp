#include "menus/SimpleRotation.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Limits.h"

void SimpleRotation::reflect(engine::FieldVisitor& v) {
    engine::field(v, "rotationSpeed", rotationSpeed, engine::within(-360.0, 360.0));
}

// A yaw step on the outside of the rotation is the Euler yaw growing with pitch and roll kept.
void SimpleRotation::onUpdate() {
    engine::Transform& placed = transform();
    const glm::quat step = glm::angleAxis(glm::radians(rotationSpeed), glm::vec3(0.0f, 1.0f, 0.0f));
    placed.setRotation(step * placed.rotation());
}
