#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/backend/desktop/QuadBuffer.h"
#include "platform/backend/desktop/ShaderProgram.h"

namespace engine {

class Engine;

// What the decal pass needs from the frame being drawn.
struct DecalView {
    glm::mat4 viewProjection;
    glm::vec3 eye;
    float fogDensity;
};

// Draws every shown Decal in one batch over the opaque meshes, before the sky.
// A mark scales the colour already drawn beneath it (halved, the blend doubles
// it back), so it keeps the surface's light, shadow and haze, and a lighter rim
// can brighten it. Marks test depth but never write it.
class DecalRenderer {
public:
    DecalRenderer();
    DecalRenderer(const DecalRenderer&) = delete;
    DecalRenderer& operator=(const DecalRenderer&) = delete;

    void draw(Engine& engine, const DecalView& view);

private:
    void collect(Engine& engine);

    ShaderProgram shader_;
    QuadBuffer quads_;
    std::vector<float> vertices_;
};

}  // namespace engine
