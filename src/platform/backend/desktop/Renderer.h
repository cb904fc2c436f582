#pragma once

#include <glm/glm.hpp>

#include "platform/backend/desktop/MeshLibrary.h"
#include "platform/backend/desktop/ParticleRenderer.h"
#include "platform/backend/desktop/ShaderProgram.h"
#include "platform/backend/desktop/TextureLibrary.h"

namespace engine {

class Camera;
class Engine;
class MeshRenderer;
class Transform;

// The sky's two colours; the horizon colour is also the fog colour.
struct SkyColors {
    glm::vec3 zenith;
    glm::vec3 horizon;
};

// Draws the 3D scene from the shown camera: a sky gradient, then every active,
// enabled MeshRenderer lit by one directional light with ambient and distance
// fog, then the particles.
class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void draw(Engine& engine, const glm::ivec2& viewport);
    // Exponential-squared fog per metre; 0 turns fog off.
    void setFogDensity(float density) { fogDensity_ = density; }
    float fogDensity() const { return fogDensity_; }

    // The camera looks along its forward (+Z) with +X to the right of the
    // picture.
    static glm::mat4 viewMatrix(const Transform& camera);
    static glm::mat4 projection(const Camera& camera, float aspect);
    static SkyColors skyColors(const glm::vec4& clearColor);

    const TextureLibrary& textures() const { return textures_; }

private:
    void drawSky(const glm::mat4& viewProjection, const glm::vec3& eye, const SkyColors& sky);
    void prepareMeshes(Engine& engine, const glm::mat4& viewProjection, const glm::vec3& eye,
                       const SkyColors& sky);
    void drawMesh(const MeshRenderer& renderer);

    MeshLibrary meshes_;
    TextureLibrary textures_;
    ParticleRenderer particles_;
    ShaderProgram meshShader_;
    ShaderProgram skyShader_;
    unsigned skyVao_ = 0;
    float fogDensity_ = 0.0025f;
};

}  // namespace engine
