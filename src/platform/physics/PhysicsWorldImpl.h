#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/physics/ColliderShape.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

class GameObject;

// One registered shape: a collider, or a character controller's capsule.
struct PhysicsEntry {
    enum class Mode { Static, Kinematic, Dynamic };

    std::uint64_t id = 0;
    PhysicsWorld::Impl* world = nullptr;
    GameObject* object = nullptr;
    Collider* collider = nullptr;
    CharacterController* controller = nullptr;
    Rigidbody* body = nullptr;  // the Rigidbody this collider is the shape of
    Mode mode = Mode::Static;
    ShapeDesc desc;
    glm::vec3 localCenter{0.0f};
    glm::mat4 placed{0.0f};  // the object's world matrix the pose was last taken from
    float mass = 0.0f;
    bool gravity = true;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btRigidBody> rigid;

    bool isTrigger() const;
};

class PhysicsWorld::Impl {
public:
    explicit Impl(Engine& engine);
    ~Impl();

    void addCollider(Collider& collider);
    void addController(CharacterController& controller);
    void removeEntry(void*& handle);
    void addBody(Rigidbody& body);
    void removeBody(Rigidbody& body);
    void refreshBody(Rigidbody& body);
    // The simulated body behind a Rigidbody, brought up to date with its settings; null unless dynamic.
    btRigidBody* simulated(Rigidbody& body);

    void setGravity(const glm::vec3& gravity);
    glm::vec3 gravity() const { return gravity_; }
    void step(float seconds);
    std::optional<RaycastHit> raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                      bool hitTriggers);
    bool moveCharacter(CharacterController& controller, const glm::vec3& motion);

private:
    using Pair = std::pair<std::uint64_t, std::uint64_t>;

    PhysicsEntry& insert(std::unique_ptr<PhysicsEntry> entry);
    void bindToCollider(Rigidbody& body);
    void bindBody(PhysicsEntry& entry, Rigidbody& body);
    void unbindBody(PhysicsEntry& entry);
    PhysicsEntry::Mode wantedMode(const PhysicsEntry& entry) const;
    void configure(PhysicsEntry& entry);
    void setMode(PhysicsEntry& entry, PhysicsEntry::Mode mode);
    void place(PhysicsEntry& entry, const glm::mat4& world);
    void sync(PhysicsEntry& entry);
    void syncAll();
    void syncForQueries();
    void writeBack(PhysicsEntry& entry);
    std::vector<Pair> touchingPairs() const;
    void dispatchNewPairs(const std::vector<Pair>& pairs);
    PhysicsEntry* find(std::uint64_t id) const;

    Engine& engine_;
    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_{&configuration_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
    std::unordered_map<std::uint64_t, std::unique_ptr<PhysicsEntry>> entries_;
    std::vector<Rigidbody*> bodies_;
    std::vector<Pair> touching_;
    std::vector<std::uint64_t> fresh_;  // registered since the last full sync
    std::uint64_t nextId_ = 1;
    long querySyncFrame_ = -1;
};

}  // namespace engine
