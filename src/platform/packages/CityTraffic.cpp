/*
 * Moves a car along a straight line by one number, the metres travelled, and works the position
 * out afresh from the stored start point on each update. The free road is the shorter of two
 * measurements, rays for people and a position test for other cars. It sets a wanted speed, which
 * becomes distance and then a place. The start step must run first, since it stores the point that
 * placement measures from.
 */
#include "platform/packages/CityTraffic.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/packages/HitReceiver.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

namespace {

// From the car's centre to its bumpers; the kit's cars are at most 4.7 m long.
constexpr float kHalfLength = 2.4f;
// The look-ahead runs from five points across the bumper, close enough that a person's legs
// cannot slip between them.
constexpr float kLookHeight = 0.45f;
constexpr float kLookSpacing = 0.4f;
// Half a lane: a car further to the side drives in another lane.
constexpr float kLaneHalfWidth = 1.5f;
// The wanted speed reaches zero when this much road is left, not at contact.
constexpr float kStopGap = 2.0f;
constexpr float kAcceleration = 3.0f;

}  // namespace

void CityTraffic::reflect(FieldVisitor& v) {
    field(v, "speed", speed, within(0, 60));
    field(v, "length", length, above(0).atMost(1.0e4));
    field(v, "startOffset", startOffset, kReach);
    field(v, "brakeDistance", brakeDistance, within(0, 100));
    // Keeps the first placement short of the loop's end, as onStart uses the offset without
    // wrapping it.
    if (startOffset >= length) v.refuse("startOffset", "must be less than length");
}

void CityTraffic::onStart() {
    // Must be read before place() overwrites the local position.
    start_ = transform().localPosition;
    travelled_ = startOffset;
    current_ = speed;
    for (CityTraffic* other : engine().findObjectsOfType<CityTraffic>())
        if (other != this) others_.emplace_back(other);
    place();
}

void CityTraffic::onUpdate() {
    const float dt = engine().time().deltaTime();
    float wanted = speed;
    // Open road gives brakeDistance + kStopGap, so the factor is 1. With speed 8, brakeDistance 10
    // and 7 m free it is (7 - 2) / 10, so 4 m/s is wanted. The test above zero also avoids
    // dividing by zero.
    if (brakeDistance > 0.0f) wanted *= std::clamp((freeRoad() - kStopGap) / brakeDistance, 0.0f, 1.0f);
    // Only speeding up is limited by kAcceleration; a lower wanted speed takes effect at once.
    current_ = std::min(wanted, current_ + kAcceleration * dt);
    // The remainder carries over the wrap: 100.5 m on a 100 m loop becomes 0.5 m.
    travelled_ = std::fmod(travelled_ + current_ * dt, length);
    place();
}

void CityTraffic::place() {
    Transform& placement = gameObject().transform();
    placement.localPosition = start_ + placement.localRotation * glm::vec3(0.0f, 0.0f, travelled_);
}

float CityTraffic::freeRoad() const {
    const float reach = brakeDistance + kStopGap;
    return std::min(personAhead(reach), carAhead(reach));
}

float CityTraffic::personAhead(float reach) const {
    const Transform& self = std::as_const(gameObject()).transform();
    const glm::vec3 forward = self.forward();
    const glm::vec3 right = self.right();
    const glm::vec3 bumper = self.position() + forward * kHalfLength + self.up() * kLookHeight;
    PhysicsWorld& physics = engine().service<PhysicsWorld>();
    float nearest = reach;
    for (int lane = -2; lane <= 2; ++lane) {
        const glm::vec3 from = bumper + right * (static_cast<float>(lane) * kLookSpacing);
        const auto hit = physics.raycast(from, forward, reach);
        // A hit on something without a HitReceiver leaves the distance as it was, so scenery does
        // not stop the car.
        if (hit && hit->collider && hit->collider->gameObject().getComponent<HitReceiver>())
            nearest = std::min(nearest, hit->distance);
    }
    return nearest;
}

// Cars of the traffic carry no colliders, so they are found by where they are.
float CityTraffic::carAhead(float reach) const {
    const Transform& self = std::as_const(gameObject()).transform();
    const glm::vec3 position = self.position();
    const glm::vec3 forward = self.forward();
    const glm::vec3 right = self.right();
    float nearest = reach;
    for (const Ref<CityTraffic>& other : others_) {
        if (!other || !other->isActiveAndEnabled()) continue;
        const Transform& there = std::as_const(other->gameObject()).transform();
        const glm::vec3 apart = there.position() - position;
        const float ahead = glm::dot(apart, forward);
        const bool sameWay = glm::dot(there.forward(), forward) > 0.7f;
        // The centre distance loses half a car at each end: centres 10 m apart leave 10 - 4.8 =
        // 5.2 m of road.
        if (sameWay && ahead > 0.0f && std::abs(glm::dot(apart, right)) < kLaneHalfWidth)
            nearest = std::min(nearest, std::max(ahead - 2.0f * kHalfLength, 0.0f));
    }
    return nearest;
}

}  // namespace engine
