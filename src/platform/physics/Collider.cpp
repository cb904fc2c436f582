/*
 * Ties a collider's registration with the physics world to its enabled state, and works out world
 * bounds directly from the object's transform, so they need no registration.
 */
#include "platform/physics/Collider.h"

#include <utility>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

void Collider::reflect(FieldVisitor& v) {
    field(v, "isTrigger", isTrigger);
    field(v, "center", center, kMetres);
}

void Collider::onEnable() { id_ = engine().service<engine::PhysicsWorld>().add(*this); }

void Collider::onDisable() {
    // The id is emptied before remove runs, so a repeated disable finds nothing to remove.
    if (id_) engine().service<engine::PhysicsWorld>().remove(std::exchange(id_, {}));
}

void Collider::bounds(glm::vec3& min, glm::vec3& max) const {
    const Transform& placement = std::as_const(gameObject()).transform();
    const ShapePose pose = shapePose(placement.worldMatrix(), placement.rotation(), center);
    shapeBounds(shape(pose.scale), pose, min, max);
}

}  // namespace engine
