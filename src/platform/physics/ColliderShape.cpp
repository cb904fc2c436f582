#include "platform/physics/ColliderShape.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"

namespace engine {

namespace {

constexpr float kMinimumExtent = 1e-4f;
constexpr float kDefaultMargin = 0.04f;
constexpr float kScaleTolerance = 1e-4f;

float largest(const glm::vec3& v) { return std::max({v.x, v.y, v.z}); }

}  // namespace

bool ShapeSpec::sameAs(const ShapeSpec& other) const {
    auto close = [](float a, float b) {
        return std::abs(a - b) <= kScaleTolerance * std::max(std::abs(a), std::abs(b));
    };
    return kind == other.kind && close(radius, other.radius) && close(height, other.height) &&
           close(halfExtents.x, other.halfExtents.x) && close(halfExtents.y, other.halfExtents.y) &&
           close(halfExtents.z, other.halfExtents.z);
}

ShapePose poseFromMatrix(const glm::mat4& world, const glm::vec3& localCenter) {
    ShapePose pose;
    glm::mat3 basis(world);
    pose.scale = {glm::length(basis[0]), glm::length(basis[1]), glm::length(basis[2])};
    for (int axis = 0; axis < 3; ++axis)
        if (pose.scale[axis] > 0.0f) basis[axis] /= pose.scale[axis];
    pose.rotation = glm::normalize(glm::quat_cast(basis));
    pose.position = glm::vec3(world * glm::vec4(localCenter, 1.0f));
    return pose;
}

ShapeSpec capsuleSpec(float radius, float height) {
    ShapeSpec spec;
    spec.kind = ShapeSpec::Kind::Capsule;
    spec.radius = std::max(radius, kMinimumExtent);
    spec.height = std::max(height, 2.0f * spec.radius);
    return spec;
}

ShapeSpec describeCollider(const Collider& collider, const glm::vec3& scale) {
    const glm::vec3 s = glm::abs(scale);
    ShapeSpec spec;
    if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        spec.halfExtents = glm::max(glm::abs(box->size) * s * 0.5f, glm::vec3(kMinimumExtent));
    } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
        spec.kind = ShapeSpec::Kind::Sphere;
        spec.radius = std::max(std::abs(sphere->radius) * largest(s), kMinimumExtent);
    } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
        spec = capsuleSpec(std::abs(capsule->radius) * std::max(s.x, s.z), std::abs(capsule->height) * s.y);
    }
    return spec;
}

std::unique_ptr<btCollisionShape> makeShape(const ShapeSpec& spec) {
    switch (spec.kind) {
        case ShapeSpec::Kind::Sphere:
            return std::make_unique<btSphereShape>(spec.radius);
        case ShapeSpec::Kind::Capsule:
            return std::make_unique<btCapsuleShape>(spec.radius, spec.height - 2.0f * spec.radius);
        case ShapeSpec::Kind::Box:
            break;
    }
    const glm::vec3& h = spec.halfExtents;
    auto box = std::make_unique<btBoxShape>(btVector3(h.x, h.y, h.z));
    // The margin lies inside the box; a thin limb needs a thinner one.
    box->setMargin(std::min(kDefaultMargin, 0.5f * std::min({h.x, h.y, h.z})));
    return box;
}

void shapeBounds(const ShapeSpec& spec, const ShapePose& pose, glm::vec3& min, glm::vec3& max) {
    glm::vec3 reach(spec.radius);
    if (spec.kind == ShapeSpec::Kind::Box) {
        const glm::mat3 basis = glm::mat3_cast(pose.rotation);
        reach = glm::abs(basis[0]) * spec.halfExtents.x + glm::abs(basis[1]) * spec.halfExtents.y +
                glm::abs(basis[2]) * spec.halfExtents.z;
    } else if (spec.kind == ShapeSpec::Kind::Capsule) {
        const glm::vec3 axis = pose.rotation * glm::vec3(0.0f, spec.height * 0.5f - spec.radius, 0.0f);
        reach = glm::abs(axis) + glm::vec3(spec.radius);
    }
    min = pose.position - reach;
    max = pose.position + reach;
}

}  // namespace engine
