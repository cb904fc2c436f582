#pragma once

#include <array>
#include <glm/glm.hpp>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/backend/desktop/DecalRenderer.h"
#include "platform/backend/desktop/MeshLibrary.h"
#include "platform/backend/desktop/OutlineRenderer.h"
#include "platform/backend/desktop/ParticleRenderer.h"
#include "platform/backend/desktop/RenderSettings.h"
#include "platform/backend/desktop/SceneTarget.h"
#include "platform/backend/desktop/ShaderProgram.h"
#include "platform/backend/desktop/ShadowMap.h"
#include "platform/backend/desktop/TextureLibrary.h"

namespace engine {

class Camera;
class Engine;
class Highlight;
class MeshRenderer;
class ModelRenderer;
class Transform;

// The sky's two colours; the horizon colour is also the fog colour.
struct SkyColors {
    glm::vec3 zenith;
    glm::vec3 horizon;
};

// Draws the 3D scene from the shown camera: every active, enabled MeshRenderer
// and ModelRenderer lit by the sun (with shadows), a sky and ground ambient and
// distance haze, the sky with sun and clouds where they leave it open, then the
// particles, and the outlines of highlighted objects over the meshes. Back faces are skipped. The engine's
// graphics quality picks shadows, edge smoothing and soft particles each frame.
class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The window's view, from the shown camera; `offscreen` cameras draw into images and are never shown.
    void draw(Engine& engine, const glm::ivec2& viewport, std::span<const Camera* const> offscreen = {});
    // `camera`'s view into a framebuffer of `size` with its own depth buffer, drawn straight into it (no
    // soft particles or edge smoothing, which would need a screen-sized target of their own).
    void drawInto(Engine& engine, const Camera& camera, const glm::ivec2& size, unsigned framebuffer);
    // Builds the programs of a quality level now rather than in the first frame drawn at it.
    void prepare(GraphicsQuality quality) { compile(quality); }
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
    // (a, b) such that a / (b - depth) is the density times the distance along
    // the view of a pixel whose depth buffer value is `depth`.
    static glm::vec2 hazeDepth(const Camera& camera, float density);
    // Whether any of the sphere at `centre` of `radius` may fall inside the
    // clip volume of `clip`; drawing skips what cannot.
    static bool visible(const glm::mat4& clip, const glm::vec3& centre, float radius);

    const TextureLibrary& textures() const { return textures_; }

private:
    struct Sun {
        glm::vec3 direction;
        glm::vec3 color;  // linear
    };
    struct Item {
        const MeshLibrary::Mesh* mesh;
        const MeshLibrary::Mesh* shadow;  // what casts its shadow
        glm::vec4 color;
        const std::string* texture;
        float tiling;
        std::size_t firstBone;  // into bones_
        int boneCount;
        bool skinned;
        bool mirrored;  // its placement turns the winding inside out
        glm::vec3 centre;
        float radius;
        float distance;  // from the eye
    };
    // The quality level's variants of the shaders that change with it.
    struct Programs {
        ShaderProgram mesh;
        ShaderProgram skinned;
        ShaderProgram sky;
    };
    struct Frame {
        glm::mat4 viewProjection;
        float pixelsPerUnit;  // on screen, of a length one unit from the eye
        glm::vec3 eye;
        SkyColors sky;
        Sun sun;
        glm::mat4 lightMatrix{1.0f};
        glm::vec2 hazeDepth{0.0f};  // what turns the depth buffer's value into haze
    };

    Programs& compile(GraphicsQuality quality);
    // Draws into the window's framebuffer, or into `framebuffer` when it is not 0.
    void drawView(Engine& engine, const Camera& camera, const glm::ivec2& viewport, unsigned framebuffer);
    void collect(Engine& engine, const Frame& frame);
    Item primitiveItem(const MeshRenderer& renderer, const Frame& frame);
    Item modelItem(const ModelRenderer& renderer, const Frame& frame);
    void collectOutlines(const Highlight& highlight, const Frame& frame);
    void sort(const Item& item, const Frame& frame, bool translucent);
    void drawShadows(const Camera& camera, float aspect, Frame& frame);
    void drawSky(const Frame& frame, float time);
    void beginMeshes(const Frame& frame);
    void setFrame(const ShaderProgram& program, const Frame& frame) const;
    // `lit`: the shader also turns normals (casters only need the placement).
    void setPlacement(const ShaderProgram& program, const Item& item, bool lit) const;
    void use(const ShaderProgram& program);
    void drawMeshes(const std::vector<Item>& items);
    void drawMesh(const Item& item);
    glm::vec3 linear(const glm::vec3& srgb) const;

    MeshLibrary meshes_;
    TextureLibrary textures_;
    DecalRenderer decals_;
    OutlineRenderer outlines_;
    ParticleRenderer particles_;
    ShaderProgram casterShader_;
    ShaderProgram skinnedCasterShader_;
    const ShaderProgram* inUse_ = nullptr;
    std::array<std::unique_ptr<Programs>, 3> programs_;
    Programs* current_ = nullptr;
    ShadowMap shadows_;
    SceneTarget target_;
    RenderSettings settings_;
    std::vector<Item> casters_;      // every opaque item, in view or not
    std::vector<Item> opaque_;       // in view, nearest first
    std::vector<Item> translucent_;  // in view, furthest first
    std::vector<OutlineRenderer::Outlined> outlined_;
    std::vector<glm::mat4> bones_;  // this frame's placements of the items
    std::vector<glm::mat4> modelBones_;
    unsigned skyVao_ = 0;
    // Stand in for the surface textures' own trilinear filtering, one per cheaper TextureFilter.
    std::array<unsigned, 2> cheapSamplers_{};
    float fogDensity_ = 0.0025f;
};

}  // namespace engine
