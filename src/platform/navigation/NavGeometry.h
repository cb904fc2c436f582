#pragma once

#include <glm/glm.hpp>
#include <vector>

namespace engine {

class Engine;
class GameObject;

// Triangle soup of the scene's static, solid shapes, in world space.
struct NavGeometry {
    std::vector<float> vertices;  // x, y, z per vertex
    std::vector<int> triangles;   // three vertex indices per triangle

    // A box spanning `localMin`..`localMax` in the space that `toWorld` maps to the world.
    void addBox(const glm::mat4& toWorld, const glm::vec3& localMin, const glm::vec3& localMax);
    bool empty() const { return triangles.empty(); }
    int vertexCount() const { return static_cast<int>(vertices.size() / 3); }
    int triangleCount() const { return static_cast<int>(triangles.size() / 3); }
    void bounds(float* min, float* max) const;
};

// Every active, enabled, non-trigger collider below the roots that nothing moves: no Rigidbody,
// CharacterController or NavMeshAgent on its object or above it. The objects may still be held.
NavGeometry collectStaticGeometry(const std::vector<GameObject*>& roots);
// The same over every root of the engine.
NavGeometry collectStaticGeometry(const Engine& engine);

}  // namespace engine
