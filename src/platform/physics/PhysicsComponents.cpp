/*
 * Adds the concrete physics component types to the registry it is given. Collider is not among
 * them: it is abstract, and its box, capsule and sphere forms are added instead.
 */
#include "platform/physics/PhysicsComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace engine {

void registerPhysicsComponents(ComponentRegistry& registry) {
    registry.add<BoxCollider>();
    registry.add<CapsuleCollider>();
    registry.add<CharacterController>();
    registry.add<Rigidbody>();
    registry.add<SphereCollider>();
}

}  // namespace engine
