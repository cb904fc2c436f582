#include "platform/physics/CharacterController.h"

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

void CharacterController::reflect(FieldVisitor& v) {
    field(v, "radius", radius);
    field(v, "height", height);
    field(v, "center", center);
    field(v, "stepOffset", stepOffset);
}

void CharacterController::onEnable() { engine().service<engine::PhysicsWorld>().add(*this); }

void CharacterController::onDisable() {
    if (handle) engine().service<engine::PhysicsWorld>().remove(*this);
}

bool CharacterController::Move(const glm::vec3& motion) {
    grounded_ = handle && engine().service<engine::PhysicsWorld>().moveCharacter(*this, motion);
    return grounded_;
}

}  // namespace engine
