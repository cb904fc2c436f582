#pragma once

#include <cstdint>

namespace engine {

// What the physics world hands its components instead of pointers into itself;
// an id whose registration is gone simply names nothing. Zero is no registration.
template <class Kind>
class PhysicsId {
public:
    constexpr PhysicsId() = default;
    constexpr explicit PhysicsId(std::uint64_t value) : value_(value) {}

    constexpr std::uint64_t value() const { return value_; }
    constexpr explicit operator bool() const { return value_ != 0; }
    friend constexpr bool operator==(PhysicsId, PhysicsId) = default;

private:
    std::uint64_t value_ = 0;
};

// A collider's or a character controller's shape.
using ShapeId = PhysicsId<struct ShapeKind>;
// A Rigidbody, which moves from shape to shape as the colliders of its object come and go.
using BodyId = PhysicsId<struct BodyKind>;

}  // namespace engine
