/*
 * Moves a character's convex shape through the world by sweeps alone. Each move is built from
 * attempts that go up, across and down: the first is raised by the step height, and if it ends on
 * poor footing a second starts over from the original position without the rise. Within an
 * attempt, advance stops short of obstacles, slide follows walls, and the final downward sweep
 * decides the landing that is reported as ground.
 */
#include "platform/physics/CharacterSweep.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace engine {

namespace {

// Gap kept to surfaces, so the next sweep does not begin in contact.
constexpr float kSkin = 0.01f;
constexpr float kTiny = 1e-6f;
// About 72 degrees from level; steeper contacts do not count as ground.
constexpr float kGroundNormalY = 0.3f;
// About 45 degrees from level, the steepest footing a raised step may end on.
constexpr float kWalkableNormalY = 0.7f;
constexpr int kSlideIterations = 4;

btVector3 toBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
glm::vec3 toGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

bool isWithin(const GameObject* object, const GameObject* root) {
    for (; object; object = object->parent())
        if (object == root) return true;
    return false;
}

// Closest blocking surface: solid, not simulated, not part of the character itself.
class SolidSweep final : public btCollisionWorld::ClosestConvexResultCallback {
public:
    SolidSweep(const btVector3& from, const btVector3& to, const PhysicsEntry& self)
        : ClosestConvexResultCallback(from, to), self_(self), direction_(to - from) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ClosestConvexResultCallback::needsCollision(proxy)) return false;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // The user pointer must hold the object's PhysicsEntry, as it is dereferenced unchecked.
        const auto& entry = *static_cast<const PhysicsEntry*>(object->getUserPointer());
        if (&entry == &self_ || entry.isTrigger() || entry.mode == PhysicsEntry::Mode::Dynamic) return false;
        return !isWithin(entry.object, self_.object);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        // Bullet may give the normal in the object's own frame; it must be in world space to
        // compare with the sweep direction.
        const btVector3 normal =
            normalInWorldSpace
                ? result.m_hitNormalLocal
                : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        // A surface the capsule is leaving does not block it.
        if (normal.dot(direction_) >= 0.0f) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }

private:
    const PhysicsEntry& self_;
    btVector3 direction_;
};

}  // namespace

CharacterSweep::Hit CharacterSweep::cast(const glm::vec3& from, const glm::vec3& to) const {
    // Both ends have no rotation: the shape is swept upright whatever the object's own rotation.
    const btTransform start(btQuaternion::getIdentity(), toBt(from));
    const btTransform end(btQuaternion::getIdentity(), toBt(to));
    SolidSweep sweep(start.getOrigin(), end.getOrigin(), self_);
    world_.convexSweepTest(static_cast<const btConvexShape*>(self_.shape.get()), start, end, sweep);
    Hit hit;
    if (!sweep.hasHit()) return hit;
    hit.hit = true;
    hit.fraction = sweep.m_closestHitFraction;
    hit.normal = glm::normalize(toGlm(sweep.m_hitNormalWorld));
    return hit;
}

// Moves along `delta` until blocked, stopping a skin's width short of the surface.
glm::vec3 CharacterSweep::advance(const glm::vec3& from, const glm::vec3& delta, Hit& hit) const {
    hit = Hit{};
    const float length = glm::length(delta);
    if (length < kTiny) return from;
    hit = cast(from, from + delta);
    if (!hit.hit) return from + delta;
    // A 1 metre move blocked at fraction 0.5 goes 0.49. The max keeps a contact closer than the
    // skin from pushing the shape backwards.
    return from + delta / length * std::max(0.0f, hit.fraction * length - kSkin);
}

glm::vec3 CharacterSweep::slide(glm::vec3 position, glm::vec3 delta) const {
    // Several rounds let the slide along one wall run into another, as in a corner.
    for (int i = 0; i < kSlideIterations && glm::length(delta) > kTiny; ++i) {
        Hit hit;
        position = advance(position, delta, hit);
        if (!hit.hit) break;
        // Slide in the horizontal plane: a rounded edge must not lift the capsule past its step height.
        const glm::vec3 wall(hit.normal.x, 0.0f, hit.normal.z);
        // A purely vertical normal gives no wall to follow.
        if (glm::length(wall) < kTiny) break;
        const glm::vec3 across = glm::normalize(wall);
        delta *= 1.0f - hit.fraction;
        // Takes out the part heading into the wall: (1, 0, 1) blocked at 0.25 by a wall facing -X
        // leaves (0, 0, 0.75).
        delta -= across * glm::dot(delta, across);
    }
    return position;
}

CharacterSweep::Result CharacterSweep::move(const glm::vec3& from, const glm::vec3& motion,
                                            float stepOffset) const {
    const bool walking = glm::length(glm::vec3(motion.x, 0.0f, motion.z)) > kTiny;
    if (walking && stepOffset > 0.0f) {
        // A step counts only when it ends on flat footing; resting on an edge's rounding is a wall.
        Hit landing;
        const glm::vec3 stepped = attempt(from, motion, stepOffset, landing);
        // Finding no ground is accepted too, as when walking off a ledge. A steep landing discards
        // this attempt.
        if (!landing.hit || landing.normal.y >= kWalkableNormalY) return {stepped, landing.hit};
    }
    Hit landing;
    const glm::vec3 position = attempt(from, motion, 0.0f, landing);
    return {position, landing.hit && landing.normal.y > kGroundNormalY};
}

glm::vec3 CharacterSweep::attempt(const glm::vec3& from, const glm::vec3& motion, float rise,
                                  Hit& landing) const {
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    // This hit is only scratch; the downward sweep overwrites it.
    glm::vec3 position = advance(from, up * (rise + std::max(motion.y, 0.0f)), landing);
    position = slide(position, glm::vec3(motion.x, 0.0f, motion.z));
    // Come back down by the rise and any downward motion, probing a little further for ground.
    const float probe = 2.0f * kSkin;
    // A resting shape hovers one skin above the floor, so the probe of two skins still reaches it.
    // Raised 0.3 with a motion of -0.1, the drop is 0.4 plus 0.02.
    const float drop = std::max(0.0f, position.y - (from.y + motion.y)) + probe;
    position = advance(position, -up * drop, landing);
    // In the air the probe is given back, or each move would sink a little extra.
    if (!landing.hit) position += up * probe;
    return position;
}

}  // namespace engine
