#include "platform/physics/PhysicsWorld.h"

namespace engine {

class PhysicsWorld::Impl {
public:
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
};

PhysicsWorld::PhysicsWorld(Engine&) : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;
glm::vec3 PhysicsWorld::gravity() const { return impl_->gravity; }
void PhysicsWorld::setGravity(const glm::vec3& gravity) { impl_->gravity = gravity; }
void PhysicsWorld::step(float) {}

}  // namespace engine
