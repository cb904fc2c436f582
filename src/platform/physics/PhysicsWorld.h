#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <optional>

#include "platform/core/Service.h"
#include "platform/physics/PhysicsId.h"

namespace engine {

class CharacterController;
class Collider;
class Engine;
class Rigidbody;

struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

// The simulation behind colliders and bodies. The engine steps it on the scaled
// clock (fixed 0.02 s) and dispatches the trigger entries and contact begins it
// finds, once per new pair, to the components of both objects.
class PhysicsWorld : public Service {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    glm::vec3 gravity() const;
    void setGravity(const glm::vec3& gravity);

    void step(float seconds);
    void fixedStep(float seconds) override { step(seconds); }
    // The nearest hit along the ray; triggers are skipped unless asked for.
    std::optional<RaycastHit> raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                      bool hitTriggers = false) const;
    // The first collider, not a trigger, that `wanted` accepts and a sphere of `radius` meets as it moves
    // from `origin` along `direction`; `distance` is how far its centre went, `point` where it touched.
    // A collider the sphere already overlaps at the start is passed through.
    std::optional<RaycastHit> sphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                         float maxDistance,
                                         const std::function<bool(const Collider&)>& wanted) const;
    // True when a collider that is not a trigger, and that `wanted` accepts, may lie in the box: its bounds
    // as the broadphase keeps them (a little wider than the shape) meet it. A ray through the box can hit
    // no collider this answers false for.
    bool mayHold(const glm::vec3& min, const glm::vec3& max,
                 const std::function<bool(const Collider&)>& wanted) const;

    // Registration, used by the physics components themselves; ids no longer registered are ignored.
    ShapeId add(Collider& collider);
    ShapeId add(CharacterController& controller);
    void remove(ShapeId shape);
    BodyId add(Rigidbody& body);
    void remove(BodyId body);
    // Re-reads the body's kinematic switch.
    void refresh(BodyId body);
    glm::vec3 velocity(BodyId body) const;
    void setVelocity(BodyId body, const glm::vec3& velocity);
    void applyForce(BodyId body, const glm::vec3& force);
    void applyImpulse(BodyId body, const glm::vec3& impulse);
    // Sweeps a controller's capsule; true when it ends on the ground.
    bool moveCharacter(ShapeId controller, const glm::vec3& motion, float stepOffset);

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
