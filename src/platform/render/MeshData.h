#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
    glm::vec4 color{1.0f};
    float bone = 0.0f;  // index into the drawing renderer's bones; 0 when it has none
};

// Triangles on the CPU, wound counter-clockwise seen from outside so that back
// faces can be skipped. The primitives are the unit shapes `MeshRenderer` names;
// generated models are primitives placed, coloured and merged into one mesh.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<unsigned> indices;

    // How finely round shapes are divided.
    enum class Detail { Fine, Coarse };

    // box, sphere, capsule, cylinder or plane, built once; empty for unknown names.
    static const MeshData& primitive(const std::string& kind, Detail detail = Detail::Fine);
    // Moves, turns (Euler degrees) and sizes a part the way a transform would.
    static glm::mat4 placement(const glm::vec3& position, const glm::vec3& rotation, const glm::vec3& scale);

    // Adds `part` moved by `placement`, tinted `color`, following `bone`, its
    // texture repeated `tiling` times.
    void append(const MeshData& part, const glm::mat4& placement, const glm::vec4& color, int bone = 0,
                float tiling = 1.0f);

    // The sphere about `centre` that holds every vertex.
    float radiusAbout(const glm::vec3& centre) const;
    glm::vec3 centre() const;
};

}  // namespace engine
