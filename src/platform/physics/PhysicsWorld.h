#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <optional>

#include "platform/core/Service.h"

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

    // Registration, used by the physics components themselves.
    void add(Collider& collider);
    void remove(Collider& collider);
    void add(Rigidbody& body);
    void remove(Rigidbody& body);
    void add(CharacterController& controller);
    void remove(CharacterController& controller);
    bool moveCharacter(CharacterController& controller, const glm::vec3& motion);

    class Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
