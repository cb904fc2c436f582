/*
 * Forwards body settings, forces and velocities to the physics world, with id_ as the gate: it is
 * set while the component is enabled, and without it forces and velocity writes are dropped and
 * velocity() reads zero.
 */
#include "platform/physics/Rigidbody.h"

#include <utility>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

void Rigidbody::reflect(FieldVisitor& v) {
    field(v, "mass", mass, within(0, 1000000));
    field(v, "useGravity", useGravity);
    field(v, "isKinematic", kinematic_);
}

void Rigidbody::onEnable() { id_ = engine().service<engine::PhysicsWorld>().add(*this); }

void Rigidbody::onDisable() {
    // id_ is emptied before remove runs, so a second onDisable does nothing.
    if (id_) engine().service<engine::PhysicsWorld>().remove(std::exchange(id_, {}));
}

void Rigidbody::setKinematic(bool on) {
    if (kinematic_ == on) return;
    // Kept even while unregistered; only a registered body needs the refresh.
    kinematic_ = on;
    if (id_) engine().service<engine::PhysicsWorld>().refresh(id_);
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (!id_) return;
    PhysicsWorld& world = engine().service<engine::PhysicsWorld>();
    if (mode == ForceMode::Impulse)
        world.applyImpulse(id_, force);
    else
        world.applyForce(id_, force);
}

glm::vec3 Rigidbody::velocity() const {
    return id_ ? engine().service<engine::PhysicsWorld>().velocity(id_) : glm::vec3(0.0f);
}

void Rigidbody::setVelocity(const glm::vec3& velocity) {
    if (id_) engine().service<engine::PhysicsWorld>().setVelocity(id_, velocity);
}

}  // namespace engine
