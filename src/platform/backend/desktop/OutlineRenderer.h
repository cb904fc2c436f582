#pragma once

#include <glm/glm.hpp>
#include <span>
#include <vector>

#include "platform/backend/desktop/MeshLibrary.h"
#include "platform/backend/desktop/ShaderProgram.h"

namespace engine {

// Draws the outlines of highlighted meshes over the scene: their silhouettes are marked in the stencil
// buffer, then copies shifted in rings of up to the outline's width paint only the pixels just outside,
// hidden where something nearer stands in front.
class OutlineRenderer {
public:
    struct Outlined {
        const MeshLibrary::Mesh* mesh;
        std::size_t firstBone;  // into the placements drawn with
        int boneCount;
        bool skinned;
        glm::vec4 color;
        float width;  // pixels
    };

    OutlineRenderer();

    // Expects the scene's depth and a stencil buffer cleared to 0 bound.
    void draw(std::span<const Outlined> outlined, std::span<const glm::mat4> bones,
              const glm::mat4& viewProjection, const glm::ivec2& viewport);

private:
    void place(const ShaderProgram& program, const Outlined& item, std::span<const glm::mat4> bones) const;
    void drawShifted(const Outlined& item, std::span<const glm::mat4> bones, const glm::ivec2& viewport);

    ShaderProgram plain_;
    ShaderProgram skinned_;
};

}  // namespace engine
