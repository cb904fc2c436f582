#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Transform.h"
#include "platform/physics/ColliderShape.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PosedWorld.h"
#include "platform/physics/TouchingPairs.h"

namespace engine {

class GameObject;

// One registered shape: a collider, or a character controller's capsule.
struct PhysicsEntry {
    enum class Mode { Static, Kinematic, Dynamic };

    std::uint64_t id = 0;
    GameObject* object = nullptr;
    // The topmost object at or above this one that carries a shape, taken when the entry is made: shapes of
    // one assembly (a rig's limbs) never pair.
    const GameObject* assembly = nullptr;
    Transform* transform = nullptr;  // the object's, read without counting as a move
    std::uint32_t watchTag = 0;      // where the world keeps the entries of that transform
    std::weak_ptr<const void> objectLife;
    Collider* collider = nullptr;
    CharacterController* controller = nullptr;
    Rigidbody* body = nullptr;  // the Rigidbody this collider is the shape of
    std::uint64_t bodyId = 0;
    Mode mode = Mode::Static;
    ShapeDesc desc;
    glm::vec3 localCenter{0.0f};
    glm::mat4 placed{0.0f};  // the object's world matrix the pose was last taken from
    // What follows from the placement's turn and scale, kept while the object only moves: the world
    // rotation and matrix axes it came from, their lengths, the body's basis and the shape's half size in
    // the world.
    glm::quat turn{0.0f, 0.0f, 0.0f, 0.0f};
    glm::mat3 axes{0.0f};
    glm::vec3 scale{1.0f};
    btMatrix3x3 basis;
    glm::vec3 reach{0.0f};
    float mass = 0.0f;
    bool gravity = true;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btRigidBody> rigid;
    PosedWorld::Record pose;

    bool isTrigger() const;
};

// Shapes are brought up to date only when their transform reports a possible move,
// or when they are new or their body settings changed; nothing else is visited.
class PhysicsWorld::Impl final : public Transform::Watcher {
public:
    explicit Impl(Engine& engine);
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    void moved(Transform& transform) override;

    ShapeId addCollider(Collider& collider);
    ShapeId addController(CharacterController& controller);
    void removeEntry(ShapeId shape);
    BodyId addBody(Rigidbody& body);
    void removeBody(BodyId body);
    void refreshBody(BodyId body);
    // The simulated body behind a Rigidbody, brought up to date with its settings; null unless dynamic.
    btRigidBody* simulated(BodyId body);
    glm::vec3 velocity(BodyId body) const;

    void setGravity(const glm::vec3& gravity);
    glm::vec3 gravity() const { return gravity_; }
    void step(float seconds);
    std::optional<RaycastHit> raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                      bool hitTriggers);
    std::optional<RaycastHit> sphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                         float maxDistance,
                                         const std::function<bool(const Collider&)>& wanted);
    bool mayHold(const glm::vec3& min, const glm::vec3& max,
                 const std::function<bool(const Collider&)>& wanted);
    bool moveCharacter(ShapeId controller, const glm::vec3& motion, float stepOffset);

private:
    // The two entry ids, lower one in the high half, so new pairs sort as plain numbers.
    using Pair = std::uint64_t;

    // The entries of one watched transform, at the tag the transform carries.
    struct Watched {
        Transform* transform = nullptr;  // null while the tag is free
        std::vector<PhysicsEntry*> entries;
    };

    struct Moved {
        Transform* transform;
        std::uint32_t tag;
    };

    struct BodyRecord {
        Rigidbody* body = nullptr;
        std::uint64_t entry = 0;  // the shape it is bound to, 0 while its object has no free collider
    };

    PhysicsEntry& insert(std::unique_ptr<PhysicsEntry> entry);
    void bindToCollider(std::uint64_t bodyId);
    void bindBody(PhysicsEntry& entry, std::uint64_t bodyId);
    PhysicsEntry* boundEntry(BodyId body) const;
    void unbindBody(PhysicsEntry& entry);
    PhysicsEntry::Mode wantedMode(const PhysicsEntry& entry) const;
    void configure(PhysicsEntry& entry);
    void setMode(PhysicsEntry& entry, PhysicsEntry::Mode mode);
    void turn(PhysicsEntry& entry, const Transform::Placement& world);
    void place(PhysicsEntry& entry, const Transform::Placement& world);
    bool refreshBounds(PhysicsEntry& entry, const glm::vec3& position);
    void sync(PhysicsEntry& entry);
    void watch(PhysicsEntry& entry);
    void unwatch(PhysicsEntry& entry);
    void syncChanged();
    void writeBack(PhysicsEntry& entry);
    bool gatherTouchingPairs();
    void dispatchNewPairs();
    PhysicsEntry* find(std::uint64_t id) const;
    // A level keeps a few hundred contacts at most; past the pools Bullet allocates one at a time.
    static btDefaultCollisionConstructionInfo pools() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 512;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
        return info;
    }

    Engine& engine_;
    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
    btDefaultCollisionConfiguration configuration_{pools()};
    btCollisionDispatcher dispatcher_{&configuration_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    PosedWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
    std::unordered_map<std::uint64_t, std::unique_ptr<PhysicsEntry>> entries_;
    std::unordered_map<std::uint64_t, BodyRecord> bodies_;
    TouchingPairs touching_;
    std::vector<Pair> gathered_;  // the last step's, in manifold order
    std::vector<Pair> touchingNow_;
    std::vector<Pair> freshPairs_;
    std::vector<Watched> watched_;
    std::vector<std::uint32_t> freeTags_;
    // May name transforms no longer watched, or tags given to another since; checked before use.
    std::vector<Moved> moved_;
    std::vector<std::uint64_t> fresh_;  // registered or rebound since the last sync
    bool stepping_ = false;
    std::uint64_t nextId_ = 1;  // shapes and bodies; below 2^32 for any real session, as pairs pack two ids
};

}  // namespace engine
