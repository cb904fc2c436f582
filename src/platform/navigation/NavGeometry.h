#pragma once

#include <glm/glm.hpp>
#include <vector>

namespace engine {

class Engine;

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

// Every active, enabled, non-trigger collider that nothing moves: no Rigidbody,
// CharacterController or NavMeshAgent on its object or above it.
NavGeometry collectStaticGeometry(const Engine& engine);

}  // namespace engine
