/*
 * Registers a capsule with the physics world while enabled and passes its moves on to that world,
 * keeping the returned ground contact.
 */
#include "platform/physics/CharacterController.h"

#include <utility>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

void CharacterController::reflect(FieldVisitor& v) {
    field(v, "radius", radius, kExtent);
    field(v, "height", height, kReach);
    field(v, "center", center, kMetres);
    field(v, "stepOffset", stepOffset, kReach);
}

void CharacterController::onEnable() { id_ = engine().service<engine::PhysicsWorld>().add(*this); }

void CharacterController::onDisable() {
    // Clears the id as it is handed over, so a later Move finds none.
    if (id_) engine().service<engine::PhysicsWorld>().remove(std::exchange(id_, {}));
}

bool CharacterController::Move(const glm::vec3& motion) {
    // Without an id nothing moves and the result is not grounded.
    grounded_ = id_ && engine().service<engine::PhysicsWorld>().moveCharacter(id_, motion, stepOffset);
    return grounded_;
}

}  // namespace engine
