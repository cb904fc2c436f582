#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/Engine.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/CharacterSweep.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

namespace {

constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;
constexpr int kMovingGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kAllGroups = btBroadphaseProxy::AllFilter;
// Contact points this close count as touching; Bullet keeps points a little beyond contact.
constexpr float kTouchDistance = 1e-3f;
constexpr float kLongestRay = 1e6f;

btVector3 toBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
glm::vec3 toGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

template <typename T>
bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// True when the object is turned and scaled exactly as when its entry was last turned, bit for bit.
bool sameTurn(const PhysicsEntry& e, const Transform::Placement& world) {
    return sameBits(world.rotation, e.turn) && sameBits(glm::mat3(world.matrix), e.axes);
}

// Character capsules stand upright whatever their object's turn.
glm::quat bodyRotation(const PhysicsEntry& e) {
    return e.controller ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f) : e.turn;
}

PhysicsEntry& entryOf(const btCollisionObject* object) {
    return *static_cast<PhysicsEntry*>(object->getUserPointer());
}

// Closest hit among colliders; character capsules are not colliders and are never hit.
class ColliderRay final : public btCollisionWorld::ClosestRayResultCallback {
public:
    ColliderRay(const btVector3& from, const btVector3& to, bool hitTriggers)
        : ClosestRayResultCallback(from, to), hitTriggers_(hitTriggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // The base class checks groups and masks first. A controller's entry has no collider, so
        // it drops out here, before its shape is tested against the ray.
        if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
        const PhysicsEntry& entry = entryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return entry.collider && (hitTriggers_ || !entry.isTrigger());
    }

private:
    bool hitTriggers_;
};

// Closest collider a moving sphere meets, among those the caller accepts. One it already touches or lies
// inside at the start does not stop it, nor does a surface it moves away from.
class ColliderSweep final : public btCollisionWorld::ClosestConvexResultCallback {
public:
    ColliderSweep(const btVector3& from, const btVector3& to,
                  const std::function<bool(const Collider&)>& wanted)
        : ClosestConvexResultCallback(from, to), wanted_(wanted), direction_(to - from) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ClosestConvexResultCallback::needsCollision(proxy)) return false;
        const PhysicsEntry& entry = entryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return entry.collider && !entry.isTrigger() && wanted_(*entry.collider);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        const btVector3 normal =
            normalInWorldSpace
                ? result.m_hitNormalLocal
                : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        if (result.m_hitFraction <= 0.0f || normal.dot(direction_) >= 0.0f) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }

private:
    const std::function<bool(const Collider&)>& wanted_;
    btVector3 direction_;
};

bool isWithin(const GameObject* object, const GameObject* root) {
    // An object counts as within itself, and a null object is within nothing.
    for (; object; object = object->parent())
        if (object == root) return true;
    return false;
}

bool carriesShape(const GameObject& object) {
    return object.getComponent<Collider>() || object.getComponent<CharacterController>();
}

const GameObject* assemblyOf(const GameObject& object) {
    const GameObject* top = &object;
    for (const GameObject* above = object.parent(); above; above = above->parent())
        if (carriesShape(*above)) top = above;
    return top;
}

// Shapes of one assembly never meet, nor do shapes of an object and its parents or children: a rig's limbs
// overlap at every joint and brush their siblings, and working out those contacts each step would be most of
// the physics' time. Most candidates are limbs of one rig, told apart by the first comparison.
class RelatedShapeFilter final : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
        if (!(proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) ||
            !(proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask))
            return false;
        const PhysicsEntry& a = entryOf(static_cast<const btCollisionObject*>(proxy0->m_clientObject));
        const PhysicsEntry& b = entryOf(static_cast<const btCollisionObject*>(proxy1->m_clientObject));
        if (a.assembly == b.assembly) return false;
        return !isWithin(a.object, b.object) && !isWithin(b.object, a.object);
    }
};

// Reading a placement must not count as moving it.
bool touches(const btPersistentManifold& manifold) {
    for (int i = 0; i < manifold.getNumContacts(); ++i)
        if (manifold.getContactPoint(i).getDistance() <= kTouchDistance) return true;
    return false;
}

}  // namespace

bool PhysicsEntry::isTrigger() const { return collider && collider->isTrigger; }

PhysicsWorld::Impl::Impl(Engine& engine) : engine_(engine) {
    world_.setGravity(toBt(gravity_));
    // Shapes that did not move keep their bounds; moved ones are refreshed as they are placed.
    world_.setForceUpdateAllAabbs(false);
    // A moved shape's leaf in the tree reaches half the shape's size ahead along its motion, so a walking
    // limb goes back into the tree, and is matched against the others, every few steps rather than every one.
    broadphase_.setVelocityPrediction(1.0f);
    static RelatedShapeFilter filter;
    world_.getPairCache()->setOverlapFilterCallback(&filter);
}

PhysicsWorld::Impl::~Impl() {
    // Objects may already be gone when the world goes; only live transforms are told.
    for (auto& [id, entry] : entries_) {
        // The world holds a raw pointer to the body, so the body leaves before its entry frees it.
        world_.removeRigidBody(entry->rigid.get());
        if (!entry->objectLife.expired()) entry->transform->setWatcher(nullptr);
    }
}

void PhysicsWorld::Impl::moved(Transform& transform) { moved_.push_back({&transform, transform.watchTag()}); }

// A transform this world watches already carries the tag of its entries.
void PhysicsWorld::Impl::watch(PhysicsEntry& e) {
    std::uint32_t tag = 0;
    if (e.transform->watcher() == this) {
        tag = e.transform->watchTag();
    } else if (!freeTags_.empty()) {
        tag = freeTags_.back();
        freeTags_.pop_back();
    } else {
        tag = static_cast<std::uint32_t>(watched_.size());
        watched_.emplace_back();
    }
    watched_[tag].transform = e.transform;
    watched_[tag].entries.push_back(&e);
    e.watchTag = tag;
    e.transform->setWatcher(this, tag);
}

void PhysicsWorld::Impl::unwatch(PhysicsEntry& e) {
    Watched& watched = watched_[e.watchTag];
    std::erase(watched.entries, &e);
    if (!watched.entries.empty()) return;
    watched.transform = nullptr;
    freeTags_.push_back(e.watchTag);
    e.transform->setWatcher(nullptr);
}

PhysicsEntry& PhysicsWorld::Impl::insert(std::unique_ptr<PhysicsEntry> entry) {
    PhysicsEntry& e = *entry;
    e.id = nextId_++;
    e.transform = &e.object->transform();
    e.assembly = assemblyOf(*e.object);
    e.objectLife = e.object->lifetime().watch();
    const Transform::Placement& world = e.transform->worldPlacement();
    e.desc = e.collider ? e.collider->shape(axisScale(world.matrix))
                        : capsuleDesc(e.controller->radius, e.controller->height);
    e.shape = makeShape(e.desc);
    e.rigid =
        std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0.0f, nullptr, e.shape.get()));
    e.rigid->setUserPointer(&e);
    e.pose.body = e.rigid.get();
    e.mode = e.controller ? PhysicsEntry::Mode::Kinematic : PhysicsEntry::Mode::Static;
    configure(e);
    turn(e, world);
    place(e, world);
    watch(e);
    entries_.emplace(e.id, std::move(entry));
    fresh_.push_back(e.id);
    return e;
}

ShapeId PhysicsWorld::Impl::addCollider(Collider& collider) {
    auto entry = std::make_unique<PhysicsEntry>();
    entry->object = &collider.gameObject();
    entry->collider = &collider;
    entry->localCenter = collider.center;
    PhysicsEntry& e = insert(std::move(entry));
    // A Rigidbody may have been added before its object had a free collider. Ids only grow, so the
    // lowest waiting id is the body that was added first; zero means none is waiting.
    std::uint64_t waiting = 0;
    for (const auto& [id, record] : bodies_)
        if (!record.entry && &record.body->gameObject() == e.object && (!waiting || id < waiting))
            waiting = id;
    if (waiting) bindBody(e, waiting);
    return ShapeId(e.id);
}

ShapeId PhysicsWorld::Impl::addController(CharacterController& controller) {
    auto entry = std::make_unique<PhysicsEntry>();
    entry->object = &controller.gameObject();
    entry->controller = &controller;
    entry->localCenter = controller.center;
    return ShapeId(insert(std::move(entry)).id);
}

void PhysicsWorld::Impl::removeEntry(ShapeId shape) {
    PhysicsEntry* e = find(shape.value());
    if (!e) return;
    // The body id is copied because the entry is about to be destroyed. Rebinding comes after the
    // erase, so the search cannot pick the collider that is leaving.
    const std::uint64_t bodyId = e->bodyId;
    if (bodyId) bodies_.at(bodyId).entry = 0;
    world_.removeRigidBody(e->rigid.get());
    unwatch(*e);
    entries_.erase(e->id);
    // The body moves on to another collider of its object, if there is one.
    if (bodyId) bindToCollider(bodyId);
}

BodyId PhysicsWorld::Impl::addBody(Rigidbody& body) {
    // Adding the same body twice returns its first id instead of making a second record.
    for (const auto& [id, record] : bodies_)
        if (record.body == &body) return BodyId(id);
    const std::uint64_t id = nextId_++;
    bodies_.emplace(id, BodyRecord{&body, 0});
    bindToCollider(id);
    return BodyId(id);
}

// Gives the body the earliest registered collider of its object that has no body yet. If there is
// none, the record keeps entry 0 and addCollider binds it later.
void PhysicsWorld::Impl::bindToCollider(std::uint64_t bodyId) {
    const GameObject* object = &bodies_.at(bodyId).body->gameObject();
    PhysicsEntry* chosen = nullptr;
    for (auto& [id, entry] : entries_)
        if (entry->collider && !entry->body && entry->object == object && (!chosen || entry->id < chosen->id))
            chosen = entry.get();
    if (chosen) bindBody(*chosen, bodyId);
}

void PhysicsWorld::Impl::removeBody(BodyId body) {
    if (PhysicsEntry* e = boundEntry(body)) unbindBody(*e);
    bodies_.erase(body.value());
}

void PhysicsWorld::Impl::refreshBody(BodyId body) {
    if (PhysicsEntry* e = boundEntry(body)) setMode(*e, wantedMode(*e));
}

PhysicsEntry* PhysicsWorld::Impl::boundEntry(BodyId body) const {
    const auto it = bodies_.find(body.value());
    return it == bodies_.end() ? nullptr : find(it->second.entry);
}

// Returns the Bullet body only while it is dynamic, so forces and velocities for kinematic or
// unbound bodies are ignored. The sync comes first because configure clears forces: a mass change
// still pending would otherwise be applied at the next step and wipe a force added now.
btRigidBody* PhysicsWorld::Impl::simulated(BodyId body) {
    PhysicsEntry* e = boundEntry(body);
    if (!e) return nullptr;
    sync(*e);
    return e->mode == PhysicsEntry::Mode::Dynamic ? e->rigid.get() : nullptr;
}

// Reads the value Bullet holds without a sync, and gives zero for a body that is unbound or not
// dynamic.
glm::vec3 PhysicsWorld::Impl::velocity(BodyId body) const {
    const PhysicsEntry* e = boundEntry(body);
    if (!e || e->mode != PhysicsEntry::Mode::Dynamic) return glm::vec3(0.0f);
    return toGlm(e->rigid->getLinearVelocity());
}

// Body settings are usually written right after the body is added, so the entry is looked at again.
void PhysicsWorld::Impl::bindBody(PhysicsEntry& entry, std::uint64_t bodyId) {
    BodyRecord& record = bodies_.at(bodyId);
    record.entry = entry.id;
    entry.body = record.body;
    entry.bodyId = bodyId;
    setMode(entry, wantedMode(entry));
    fresh_.push_back(entry.id);
}

void PhysicsWorld::Impl::unbindBody(PhysicsEntry& entry) {
    bodies_.at(entry.bodyId).entry = 0;
    entry.body = nullptr;
    entry.bodyId = 0;
    // The shape stays in the world without its body, as a kinematic one that follows its object.
    setMode(entry, PhysicsEntry::Mode::Kinematic);
}

PhysicsEntry::Mode PhysicsWorld::Impl::wantedMode(const PhysicsEntry& entry) const {
    if (entry.body)
        return entry.body->isKinematic() ? PhysicsEntry::Mode::Kinematic : PhysicsEntry::Mode::Dynamic;
    return entry.mode == PhysicsEntry::Mode::Dynamic ? PhysicsEntry::Mode::Kinematic : entry.mode;
}

// Sets flags and mass for the entry's mode and (re)adds it; the body must be out of the world.
void PhysicsWorld::Impl::configure(PhysicsEntry& e) {
    btRigidBody& r = *e.rigid;
    int flags = r.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (e.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    btVector3 inertia(0.0f, 0.0f, 0.0f);
    e.mass = 0.0f;
    e.gravity = e.body ? e.body->useGravity : true;
    if (e.mode == PhysicsEntry::Mode::Dynamic) {
        e.mass = e.body->mass;
        e.shape->calculateLocalInertia(e.mass > 0.0f ? e.mass : 1.0f, inertia);
        r.forceActivationState(ACTIVE_TAG);
    } else {
        flags |= e.mode == PhysicsEntry::Mode::Static ? btCollisionObject::CF_STATIC_OBJECT
                                                      : btCollisionObject::CF_KINEMATIC_OBJECT;
        // A kinematic shape that stops moving falls asleep too; awake, it would keep waking what rests on it.
        r.forceActivationState(e.mode == PhysicsEntry::Mode::Static ? ISLAND_SLEEPING : ACTIVE_TAG);
        r.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
        r.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    }
    r.setCollisionFlags(flags);
    r.setMassProps(e.mode == PhysicsEntry::Mode::Dynamic ? (e.mass > 0.0f ? e.mass : 1.0f) : 0.0f, inertia);
    r.updateInertiaTensor();
    r.setFlags(e.gravity ? r.getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                         : r.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    r.setGravity(e.gravity ? toBt(gravity_) : btVector3(0.0f, 0.0f, 0.0f));
    const bool isStatic = e.mode == PhysicsEntry::Mode::Static;
    world_.addRigidBody(&r, isStatic ? kStaticGroup : kMovingGroup,
                        isStatic ? kAllGroups ^ kStaticGroup : kAllGroups);
    // Its velocities were reset, so its pose is saved afresh; whoever added it sets its bounds next.
    e.pose.mayBeReleased = e.body != nullptr;
    world_.posed(e.pose, true);
    r.clearForces();
}

// Bullet settles group, mask and the pair filter when a body enters the world, so a change of mode
// takes the body out and adds it again. Calling this with the current mode is how sync applies a
// new shape, mass, gravity switch or trigger flag.
void PhysicsWorld::Impl::setMode(PhysicsEntry& e, PhysicsEntry::Mode mode) {
    world_.removeRigidBody(e.rigid.get());
    const bool released = e.mode != PhysicsEntry::Mode::Dynamic && mode == PhysicsEntry::Mode::Dynamic;
    e.mode = mode;
    configure(e);
    // A kinematic body's interpolation pose can lag behind its real one, as place leaves it alone.
    // A body that turns dynamic starts from where it stands now.
    if (released) e.rigid->setInterpolationWorldTransform(e.rigid->getWorldTransform());
    world_.updateSingleAabb(e.rigid.get());
}

void PhysicsWorld::Impl::turn(PhysicsEntry& e, const Transform::Placement& world) {
    e.turn = world.rotation;
    e.axes = glm::mat3(world.matrix);
    e.scale = axisScale(world.matrix);
    const glm::quat rotation = bodyRotation(e);
    e.basis.setRotation(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w));
    e.reach = shapeReach(e.desc, rotation);
}

// Puts the shape where its object's placement has it, turned as the entry was last turned.
void PhysicsWorld::Impl::place(PhysicsEntry& e, const Transform::Placement& world) {
    const glm::vec3 position(world.matrix * glm::vec4(e.localCenter, 1.0f));
    const btTransform t(e.basis, toBt(position));
    btRigidBody& r = *e.rigid;
    r.setWorldTransform(t);
    if (e.mode != PhysicsEntry::Mode::Kinematic) r.setInterpolationWorldTransform(t);
    if (e.mode != PhysicsEntry::Mode::Static) r.activate(true);
    e.placed = world.matrix;
    // The step refreshes the bounds of whatever was posed awake and left unbounded.
    const bool bounded =
        r.getBroadphaseHandle() && !(stepping_ && r.isActive()) && refreshBounds(e, position);
    world_.posed(e.pose, bounded);
}

// The shape's own bounds, as Bullet widens them for contacts; cheaper than asking the shape through its
// transform. False when they are left to the next step.
bool PhysicsWorld::Impl::refreshBounds(PhysicsEntry& e, const glm::vec3& position) {
    const glm::vec3 contact(gContactBreakingThreshold);
    const btVector3 low = toBt(position - e.reach - contact);
    const btVector3 high = toBt(position + e.reach + contact);
    // Between steps only the tree has to hold the shape: one still inside its leaf's padded volume keeps
    // the leaf, and being awake, has its bounds refreshed by the next step.
    const auto* proxy = static_cast<const btDbvtProxy*>(e.rigid->getBroadphaseHandle());
    if (!stepping_ && e.rigid->isActive() && proxy->leaf &&
        proxy->leaf->volume.Contain(btDbvtVolume::FromMM(low, high)))
        return false;
    broadphase_.setAabb(e.rigid->getBroadphaseHandle(), low, high, &dispatcher_);
    return true;
}

// Brings an entry up to date with its object: shape size, trigger flag, body settings and placement. An
// object that only moved keeps the turn its entry worked out last.
void PhysicsWorld::Impl::sync(PhysicsEntry& e) {
    const Transform::Placement& world = e.transform->worldPlacement();
    if (!sameTurn(e, world)) turn(e, world);
    const glm::vec3 center = e.collider ? e.collider->center : e.controller->center;
    const ShapeDesc desc =
        e.collider ? e.collider->shape(e.scale) : capsuleDesc(e.controller->radius, e.controller->height);
    if (!sameBits(desc, e.desc) && !desc.sameAs(e.desc)) {
        e.desc = desc;
        e.reach = shapeReach(desc, bodyRotation(e));
        e.shape = makeShape(desc);
        e.rigid->setCollisionShape(e.shape.get());
        setMode(e, e.mode);
    }
    const bool triggerChanged =
        e.isTrigger() != ((e.rigid->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0);
    const bool bodyChanged = e.body && (e.body->useGravity != e.gravity ||
                                        (e.mode == PhysicsEntry::Mode::Dynamic && e.body->mass != e.mass));
    if (triggerChanged || bodyChanged) setMode(e, e.mode);
    if (world.matrix == e.placed && center == e.localCenter) return;
    e.localCenter = center;
    if (e.mode == PhysicsEntry::Mode::Static) setMode(e, PhysicsEntry::Mode::Kinematic);
    place(e, world);
}

void PhysicsWorld::Impl::syncChanged() {
    // The lists are taken first: a sync may remove or add entries through the components it reads.
    std::vector<Moved> moved;
    moved.swap(moved_);
    for (const Moved& report : moved) {
        if (watched_[report.tag].transform != report.transform) continue;
        report.transform->acknowledge();
        // By index: a sync that adds entries may move the table.
        for (std::size_t i = 0; i < watched_[report.tag].entries.size(); ++i)
            sync(*watched_[report.tag].entries[i]);
    }
    std::vector<std::uint64_t> fresh;
    fresh.swap(fresh_);
    for (std::uint64_t id : fresh)
        if (PhysicsEntry* entry = find(id)) sync(*entry);
    moved.clear();
    if (moved_.empty()) moved_.swap(moved);
}

void PhysicsWorld::Impl::writeBack(PhysicsEntry& e) {
    if (e.mode != PhysicsEntry::Mode::Dynamic || !e.rigid->isActive()) return;
    const btTransform& t = e.rigid->getWorldTransform();
    const btQuaternion q = t.getRotation();
    const glm::quat rotation(q.w(), q.x(), q.y(), q.z());
    const glm::vec3 scale = axisScale(e.placed);
    Transform& transform = *e.transform;
    transform.setPosition(toGlm(t.getOrigin()) - rotation * (scale * e.localCenter));
    transform.setRotation(rotation);
    e.placed = transform.worldMatrix();
}

// False when the touching pairs are the last step's, in the same order: nothing can be new.
bool PhysicsWorld::Impl::gatherTouchingPairs() {
    std::vector<Pair>& pairs = touchingNow_;
    pairs.clear();
    const int count = dispatcher_.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold& manifold = *dispatcher_.getManifoldByIndexInternal(i);
        if (!touches(manifold)) continue;
        const PhysicsEntry& a = entryOf(manifold.getBody0());
        const PhysicsEntry& b = entryOf(manifold.getBody1());
        pairs.push_back(std::min(a.id, b.id) << 32 | std::max(a.id, b.id));
    }
    if (pairs == gathered_) return false;
    gathered_.swap(pairs);
    return true;
}

PhysicsEntry* PhysicsWorld::Impl::find(std::uint64_t id) const {
    const auto it = entries_.find(id);
    return it == entries_.end() ? nullptr : it->second.get();
}

// Only the pairs new since the last step are sorted, so they are told in the order of their ids.
void PhysicsWorld::Impl::dispatchNewPairs() {
    freshPairs_.clear();
    touching_.beginStep();
    for (const Pair pair : gathered_)
        if (touching_.touch(pair)) freshPairs_.push_back(pair);
    std::sort(freshPairs_.begin(), freshPairs_.end());
    for (const Pair pair : freshPairs_) {
        // A handler may have removed either side since the pairs were gathered.
        PhysicsEntry* a = find(pair >> 32);
        PhysicsEntry* b = find(pair & 0xffffffffu);
        if (!a || !b) continue;
        if (a->isTrigger() || b->isTrigger())
            engine_.dispatchTrigger(*a->object, *b->object);
        else if (!a->controller && !b->controller)
            engine_.dispatchContact(*a->object, *b->object);
    }
}

void PhysicsWorld::Impl::setGravity(const glm::vec3& gravity) {
    // A copy is kept because configure reads it whenever it sets up a body.
    gravity_ = gravity;
    world_.setGravity(toBt(gravity));
}

// Poses are written back before the pairs are dispatched, so handlers see the transforms of this
// step. stepping_ covers only the sync: the simulation that follows refreshes the bounds of awake
// bodies, whereas a ray has no such step after its sync and needs them updated at once.
void PhysicsWorld::Impl::step(float seconds) {
    stepping_ = true;
    syncChanged();
    stepping_ = false;
    // With 0 substeps Bullet advances once by exactly the time given, instead of saving up time
    // and interpolating.
    world_.stepSimulation(seconds, 0);
    for (const auto& [id, record] : bodies_)
        if (PhysicsEntry* entry = find(record.entry)) writeBack(*entry);
    if (gatherTouchingPairs()) dispatchNewPairs();
}

std::optional<RaycastHit> PhysicsWorld::Impl::raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                      float maxDistance, bool hitTriggers) {
    syncChanged();
    const float length = glm::length(direction);
    // Written as negated comparisons so that NaN is turned away along with zero and negative
    // values.
    if (!(length > 0.0f) || !(maxDistance > 0.0f)) return std::nullopt;
    // The cap keeps the end point finite when the caller passes infinity as the distance.
    const float reach = std::min(maxDistance, kLongestRay);
    const btVector3 from = toBt(origin);
    const btVector3 to = toBt(origin + direction / length * reach);
    ColliderRay ray(from, to, hitTriggers);
    world_.rayTest(from, to, ray);
    if (!ray.hasHit()) return std::nullopt;
    RaycastHit hit;
    hit.collider = entryOf(ray.m_collisionObject).collider;
    hit.point = toGlm(ray.m_hitPointWorld);
    hit.normal = glm::normalize(toGlm(ray.m_hitNormalWorld));
    // The ray runs exactly reach units, so the fraction scales straight to a distance: 0.25 of a
    // reach of 10 is 2.5.
    hit.distance = ray.m_closestHitFraction * reach;
    return hit;
}

std::optional<RaycastHit> PhysicsWorld::Impl::sphereCast(const glm::vec3& origin, float radius,
                                                         const glm::vec3& direction, float maxDistance,
                                                         const std::function<bool(const Collider&)>& wanted) {
    syncChanged();
    const float length = glm::length(direction);
    if (!(length > 0.0f) || !(maxDistance > 0.0f) || !(radius > 0.0f)) return std::nullopt;
    const float reach = std::min(maxDistance, kLongestRay);
    const btTransform from(btQuaternion::getIdentity(), toBt(origin));
    const btTransform to(btQuaternion::getIdentity(), toBt(origin + direction / length * reach));
    const btSphereShape sphere(radius);
    ColliderSweep sweep(from.getOrigin(), to.getOrigin(), wanted);
    world_.convexSweepTest(&sphere, from, to, sweep);
    if (!sweep.hasHit()) return std::nullopt;
    RaycastHit hit;
    hit.collider = entryOf(sweep.m_hitCollisionObject).collider;
    hit.point = toGlm(sweep.m_hitPointWorld);
    hit.normal = glm::normalize(toGlm(sweep.m_hitNormalWorld));
    hit.distance = sweep.m_closestHitFraction * reach;
    return hit;
}

bool PhysicsWorld::Impl::mayHold(const glm::vec3& min, const glm::vec3& max,
                                 const std::function<bool(const Collider&)>& wanted) {
    struct Finder final : btBroadphaseAabbCallback {
        explicit Finder(const std::function<bool(const Collider&)>& accept) : accept_(accept) {}
        bool process(const btBroadphaseProxy* proxy) override {
            const PhysicsEntry& entry = entryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            if (!found && entry.collider && !entry.isTrigger() && accept_(*entry.collider)) found = true;
            return !found;
        }
        const std::function<bool(const Collider&)>& accept_;
        bool found = false;
    };
    syncChanged();
    Finder finder(wanted);
    broadphase_.aabbTest(toBt(min), toBt(max), finder);
    return finder.found;
}

bool PhysicsWorld::Impl::moveCharacter(ShapeId controller, const glm::vec3& motion, float stepOffset) {
    PhysicsEntry* e = find(controller.value());
    if (!e || !e->controller) return false;
    syncChanged();
    sync(*e);
    const glm::vec3 from = toGlm(e->rigid->getWorldTransform().getOrigin());
    const CharacterSweep::Result result = CharacterSweep(world_, *e).move(from, motion, stepOffset);
    Transform& transform = *e->transform;
    transform.setPosition(transform.position() + (result.position - from));
    const Transform::Placement& world = transform.worldPlacement();
    turn(*e, world);
    place(*e, world);
    return result.grounded;
}

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {}
// Defined here, where Impl is complete, because unique_ptr needs the full type to destroy it.
PhysicsWorld::~PhysicsWorld() = default;
glm::vec3 PhysicsWorld::gravity() const { return impl_->gravity(); }
void PhysicsWorld::setGravity(const glm::vec3& gravity) { impl_->setGravity(gravity); }
void PhysicsWorld::step(float seconds) { impl_->step(seconds); }

// Const for callers, yet it may apply pending moves first, as const does not reach through impl_.
std::optional<RaycastHit> PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance, bool hitTriggers) const {
    return impl_->raycast(origin, direction, maxDistance, hitTriggers);
}

std::optional<RaycastHit> PhysicsWorld::sphereCast(const glm::vec3& origin, float radius,
                                                   const glm::vec3& direction, float maxDistance,
                                                   const std::function<bool(const Collider&)>& wanted) const {
    return impl_->sphereCast(origin, radius, direction, maxDistance, wanted);
}

bool PhysicsWorld::mayHold(const glm::vec3& min, const glm::vec3& max,
                           const std::function<bool(const Collider&)>& wanted) const {
    return impl_->mayHold(min, max, wanted);
}

ShapeId PhysicsWorld::add(Collider& collider) { return impl_->addCollider(collider); }
ShapeId PhysicsWorld::add(CharacterController& controller) { return impl_->addController(controller); }
void PhysicsWorld::remove(ShapeId shape) { impl_->removeEntry(shape); }
BodyId PhysicsWorld::add(Rigidbody& body) { return impl_->addBody(body); }
void PhysicsWorld::remove(BodyId body) { impl_->removeBody(body); }
void PhysicsWorld::refresh(BodyId body) { impl_->refreshBody(body); }
glm::vec3 PhysicsWorld::velocity(BodyId body) const { return impl_->velocity(body); }

void PhysicsWorld::setVelocity(BodyId body, const glm::vec3& velocity) {
    btRigidBody* simulated = impl_->simulated(body);
    if (!simulated) return;
    // Bullet does not move a sleeping body, so it is woken before it gets its velocity.
    simulated->activate(true);
    simulated->setLinearVelocity(toBt(velocity));
}

void PhysicsWorld::applyForce(BodyId body, const glm::vec3& force) {
    btRigidBody* simulated = impl_->simulated(body);
    if (!simulated) return;
    simulated->activate(true);
    // The force acts through the next step only, since Bullet clears forces once it has stepped.
    simulated->applyCentralForce(toBt(force));
}

void PhysicsWorld::applyImpulse(BodyId body, const glm::vec3& impulse) {
    btRigidBody* simulated = impl_->simulated(body);
    if (!simulated) return;
    simulated->activate(true);
    // Changes the velocity at once by impulse over mass: 10 on a mass of 2 adds 5.
    simulated->applyCentralImpulse(toBt(impulse));
}

bool PhysicsWorld::moveCharacter(ShapeId controller, const glm::vec3& motion, float stepOffset) {
    return impl_->moveCharacter(controller, motion, stepOffset);
}

}  // namespace engine
