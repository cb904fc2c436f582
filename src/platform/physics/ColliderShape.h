#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>

class btCollisionShape;

namespace engine {

// World dimensions of a collider's shape, with its object's scale baked in.
struct ShapeDesc {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    glm::vec3 halfExtents{0.5f};
    float radius = 0.5f;
    float height = 2.0f;  // capsule, caps included

    // Equal up to the rounding that rotating a transform leaves in its scale.
    bool sameAs(const ShapeDesc& other) const;
};

// Where a shape sits in the world: its centre, rotation and the object's scale.
struct ShapePose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};

// From an object's world matrix and world rotation; the scale is the lengths of the matrix's axes.
ShapePose shapePose(const glm::mat4& world, const glm::quat& rotation, const glm::vec3& localCenter);
glm::vec3 axisScale(const glm::mat4& world);
ShapeDesc boxDesc(const glm::vec3& halfExtents);
ShapeDesc sphereDesc(float radius);
ShapeDesc capsuleDesc(float radius, float height);
std::unique_ptr<btCollisionShape> makeShape(const ShapeDesc& desc);
// Half the size of the shape's world bounds, turned as given.
glm::vec3 shapeReach(const ShapeDesc& desc, const glm::quat& rotation);
void shapeBounds(const ShapeDesc& desc, const ShapePose& pose, glm::vec3& min, glm::vec3& max);

}  // namespace engine
