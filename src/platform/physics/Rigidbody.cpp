#include "platform/physics/Rigidbody.h"

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace engine {

namespace {

const btRigidBody* simulated(void* handle) {
    const auto* entry = static_cast<const PhysicsEntry*>(handle);
    return entry && entry->mode == PhysicsEntry::Mode::Dynamic ? entry->rigid.get() : nullptr;
}

btRigidBody* updated(Rigidbody& body) {
    auto* entry = static_cast<PhysicsEntry*>(body.handle);
    return entry ? entry->world->simulated(body) : nullptr;
}

}  // namespace

void Rigidbody::reflect(FieldVisitor& v) {
    field(v, "mass", mass);
    field(v, "useGravity", useGravity);
    field(v, "isKinematic", kinematic_);
}

void Rigidbody::onEnable() { engine().service<engine::PhysicsWorld>().add(*this); }

void Rigidbody::onDisable() { engine().service<engine::PhysicsWorld>().remove(*this); }

void Rigidbody::setKinematic(bool on) {
    if (kinematic_ == on) return;
    kinematic_ = on;
    if (auto* entry = static_cast<PhysicsEntry*>(handle)) entry->world->refreshBody(*this);
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    btRigidBody* body = updated(*this);
    if (!body) return;
    body->activate(true);
    const btVector3 f(force.x, force.y, force.z);
    if (mode == ForceMode::Impulse)
        body->applyCentralImpulse(f);
    else
        body->applyCentralForce(f);
}

glm::vec3 Rigidbody::velocity() const {
    const btRigidBody* body = simulated(handle);
    if (!body) return glm::vec3(0.0f);
    const btVector3& v = body->getLinearVelocity();
    return {v.x(), v.y(), v.z()};
}

void Rigidbody::setVelocity(const glm::vec3& velocity) {
    btRigidBody* body = updated(*this);
    if (!body) return;
    body->activate(true);
    body->setLinearVelocity(btVector3(velocity.x, velocity.y, velocity.z));
}

}  // namespace engine
