/*
 * Turns collider dimensions into Bullet shapes and world bounds. The desc builders clamp sizes to
 * usable values, and makeShape and shapeReach rely on that instead of checking again. Scale is
 * already baked into a ShapeDesc, so bounds take only position and rotation from the pose.
 */
#include "platform/physics/ColliderShape.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kMinimumExtent = 1e-4f;
constexpr float kDefaultMargin = 0.04f;
constexpr float kScaleTolerance = 1e-4f;

}  // namespace

bool ShapeDesc::sameAs(const ShapeDesc& other) const {
    auto close = [](float a, float b) {
        // The tolerance is relative: near 10 a difference of about 0.001 still passes, and two
        // zeros are equal thanks to <=.
        return std::abs(a - b) <= kScaleTolerance * std::max(std::abs(a), std::abs(b));
    };
    return kind == other.kind && close(radius, other.radius) && close(height, other.height) &&
           close(halfExtents.x, other.halfExtents.x) && close(halfExtents.y, other.halfExtents.y) &&
           close(halfExtents.z, other.halfExtents.z);
}

glm::vec3 axisScale(const glm::mat4& world) {
    return {glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1])),
            glm::length(glm::vec3(world[2]))};
}

ShapePose shapePose(const glm::mat4& world, const glm::quat& rotation, const glm::vec3& localCenter) {
    ShapePose pose;
    pose.scale = axisScale(world);
    pose.rotation = rotation;
    // The full matrix applies, so scale moves the centre too: an offset of 1 under scale 2 lands 2
    // away from the object.
    pose.position = glm::vec3(world * glm::vec4(localCenter, 1.0f));
    return pose;
}

ShapeDesc capsuleDesc(float radius, float height) {
    ShapeDesc desc;
    desc.kind = ShapeDesc::Kind::Capsule;
    desc.radius = std::max(radius, kMinimumExtent);
    // Uses the clamped radius, so the caps always fit: radius 0.5 with height 0.6 becomes height
    // 1, a sphere.
    desc.height = std::max(height, 2.0f * desc.radius);
    return desc;
}

ShapeDesc boxDesc(const glm::vec3& halfExtents) {
    ShapeDesc desc;
    desc.halfExtents = glm::max(halfExtents, glm::vec3(kMinimumExtent));
    return desc;
}

ShapeDesc sphereDesc(float radius) {
    ShapeDesc desc;
    desc.kind = ShapeDesc::Kind::Sphere;
    desc.radius = std::max(radius, kMinimumExtent);
    return desc;
}

std::unique_ptr<btCollisionShape> makeShape(const ShapeDesc& desc) {
    switch (desc.kind) {
        case ShapeDesc::Kind::Sphere:
            return std::make_unique<btSphereShape>(desc.radius);
        case ShapeDesc::Kind::Capsule:
            // Bullet wants the length between the cap centres: height 2 with radius 0.5 passes 1.
            return std::make_unique<btCapsuleShape>(desc.radius, desc.height - 2.0f * desc.radius);
        case ShapeDesc::Kind::Box:
            break;
    }
    const glm::vec3& h = desc.halfExtents;
    auto box = std::make_unique<btBoxShape>(btVector3(h.x, h.y, h.z));
    // The margin lies inside the box; a thin limb needs a thinner one.
    box->setMargin(std::min(kDefaultMargin, 0.5f * std::min({h.x, h.y, h.z})));
    return box;
}

glm::vec3 shapeReach(const ShapeDesc& desc, const glm::quat& rotation) {
    if (desc.kind == ShapeDesc::Kind::Box) {
        const glm::mat3 basis = glm::mat3_cast(rotation);
        // Absolute values keep turned axes from cancelling out: a unit half-extent cube turned 45
        // degrees about Y reaches about 1.41 along x and z.
        return glm::abs(basis[0]) * desc.halfExtents.x + glm::abs(basis[1]) * desc.halfExtents.y +
               glm::abs(basis[2]) * desc.halfExtents.z;
    }
    if (desc.kind == ShapeDesc::Kind::Capsule) {
        // Runs from the middle to one cap's centre; the radius is added afterwards on every axis,
        // as a cap reaches equally far each way.
        const glm::vec3 axis = rotation * glm::vec3(0.0f, desc.height * 0.5f - desc.radius, 0.0f);
        return glm::abs(axis) + glm::vec3(desc.radius);
    }
    return glm::vec3(desc.radius);
}

void shapeBounds(const ShapeDesc& desc, const ShapePose& pose, glm::vec3& min, glm::vec3& max) {
    const glm::vec3 reach = shapeReach(desc, pose.rotation);
    min = pose.position - reach;
    max = pose.position + reach;
}

}  // namespace engine
