#pragma once

#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/MeshData.h"

namespace engine {

// The five primitives, generated once and kept on the GPU, and the generated
// models, uploaded when first drawn and dropped once nothing holds them.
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

    const Mesh& model(const std::shared_ptr<const MeshData>& data);
    void dropUnused();

private:
    struct Model {
        std::shared_ptr<const MeshData> data;  // keeps the key's address unused by another model
        Mesh mesh;
    };
    std::map<std::string, Mesh> meshes_;
    std::map<const MeshData*, Model> models_;
};

}  // namespace engine
