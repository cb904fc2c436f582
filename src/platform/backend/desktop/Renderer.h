#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/backend/desktop/MeshLibrary.h"
#include "platform/backend/desktop/ParticleRenderer.h"
#include "platform/backend/desktop/RenderSettings.h"
#include "platform/backend/desktop/SceneTarget.h"
#include "platform/backend/desktop/ShaderProgram.h"
#include "platform/backend/desktop/ShadowMap.h"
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

// Draws the 3D scene from the shown camera: a sky with sun and clouds, then
// every active, enabled MeshRenderer lit by the sun (with shadows), a sky and
// ground ambient and distance haze, then the particles. The engine's graphics
// quality picks shadows, multisampling and soft particles each frame.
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
    // The settings the last frame was drawn with.
    const RenderSettings& settings() const { return settings_; }

    // The camera looks along its forward (+Z) with +X to the right of the
    // picture.
    static glm::mat4 viewMatrix(const Transform& camera);
    static glm::mat4 projection(const Camera& camera, float aspect);
    static SkyColors skyColors(const glm::vec4& clearColor);
    // How far from the camera shadows reach: further when the view is narrow,
    // as through the scope, so what it sees keeps its shadows.
    static float shadowDistance(const Camera& camera);

    const TextureLibrary& textures() const { return textures_; }

private:
    struct Sun {
        glm::vec3 direction;
        glm::vec3 color;  // linear
    };
    struct Frame {
        glm::mat4 viewProjection;
        glm::vec3 eye;
        SkyColors sky;
        Sun sun;
        glm::mat4 lightMatrix{1.0f};
    };

    void collect(Engine& engine);
    void drawShadows(const Camera& camera, float aspect, Frame& frame);
    void drawSky(const Frame& frame, float time);
    void drawMeshes(const Frame& frame);
    void drawMesh(const MeshRenderer& renderer);

    MeshLibrary meshes_;
    TextureLibrary textures_;
    ParticleRenderer particles_;
    ShaderProgram meshShader_;
    ShaderProgram casterShader_;
    ShaderProgram skyShader_;
    ShadowMap shadows_;
    SceneTarget target_;
    RenderSettings settings_;
    std::vector<const MeshRenderer*> opaque_;
    std::vector<const MeshRenderer*> translucent_;
    unsigned skyVao_ = 0;
    float fogDensity_ = 0.0025f;
};

}  // namespace engine
