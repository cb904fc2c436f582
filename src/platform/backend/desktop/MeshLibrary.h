#pragma once

#include <glm/glm.hpp>
#include <map>
#include <string>
#include <vector>

namespace engine {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<unsigned> indices;
};

// The five primitives, generated once and kept on the GPU.
class MeshLibrary {
public:
    struct Mesh {
        unsigned vao = 0, vbo = 0, ebo = 0;
        int indexCount = 0;
        float radius = 0.0f;  // of the sphere about the origin that holds it
    };

    MeshLibrary();
    ~MeshLibrary();
    MeshLibrary(const MeshLibrary&) = delete;
    MeshLibrary& operator=(const MeshLibrary&) = delete;

    // The named primitive; unknown names get the box.
    const Mesh& get(const std::string& kind) const;

    // Geometry of a primitive (box, sphere, capsule, cylinder, plane); empty for
    // unknown names.
    static MeshData build(const std::string& kind);

private:
    std::map<std::string, Mesh> meshes_;
};

}  // namespace engine
