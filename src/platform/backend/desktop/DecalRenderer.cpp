#include "platform/backend/desktop/DecalRenderer.h"

#include "platform/backend/desktop/GlApi.h"
#include "platform/core/Engine.h"
#include "platform/render/Decal.h"
#include "platform/render/DecalSystem.h"

namespace engine {

namespace {
// Drawn skins stand a few centimetres proud of the colliders a shot strikes
// (roof slabs, road tops). A mark takes its depth from where the view ray meets
// the plane this far out along its normal, so it shows on those skins and
// never fights the surface it lies on; on a grazing view that point lies well
// in front of it.
const char* kDecalVertex = R"(#version 330 core
layout(location = 0) in vec3 aWorld;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec3 aNormal;
layout(location = 3) in vec4 aShade;
layout(location = 4) in vec2 aRim;
uniform mat4 uViewProjection;
uniform vec3 uEye;
uniform float uFogDensity;
uniform float uSkin;
out vec2 vCorner;
out vec4 vShade;
out vec2 vRim;
out float vClear;
void main() {
    vec3 ray = aWorld - uEye;
    float along = length(ray);
    vec3 toward = ray / max(along, 1e-4);
    float pull = min(uSkin / max(abs(dot(toward, aNormal)), 0.1), along * 0.5);
    vec4 clip = uViewProjection * vec4(aWorld, 1.0);
    vec4 pulled = uViewProjection * vec4(aWorld - toward * pull, 1.0);
    clip.z = pulled.z / pulled.w * clip.w;
    gl_Position = clip;
    float fog = uFogDensity * along;
    vClear = exp(-fog * fog);
    vCorner = aCorner;
    vShade = aShade;
    vRim = aRim;
}
)";

// A dark core, and around it a spalled rim with a ragged outer edge, broken
// where the surface held.
const char* kDecalFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vShade;
in vec2 vRim;
in float vClear;
out vec4 fragColor;
float cell(float i, float salt) {
    return fract(sin(i * 12.9898 + salt * 78.233 + vRim.y * 311.7) * 43758.5453);
}
// Smooth noise around the circle over `cells` cells that wrap.
float around(float turn, float cells, float salt) {
    float x = (turn + vRim.y) * cells;
    float i = floor(x);
    return mix(cell(mod(i, cells), salt), cell(mod(i + 1.0, cells), salt), smoothstep(0.0, 1.0, x - i));
}
void main() {
    float r = length(vCorner);
    if (r >= 1.0) discard;
    float turn = atan(vCorner.y, vCorner.x) / 6.2831853 + 0.5;
    float edge = 0.55 + 0.4 * around(turn, 7.0, 1.0);
    float core = 1.0 - smoothstep(0.3, 0.4, r);
    float scorch = (1.0 - smoothstep(0.35, 0.6, r)) * (1.0 - core);
    float spall = smoothstep(0.38, 0.46, r) * (1.0 - smoothstep(edge - 0.12, edge, r));
    float held = smoothstep(0.35, 0.5, around(turn, 11.0, 2.0));
    vec3 scale = mix(vec3(1.0), vShade.rgb, core + 0.5 * scorch);
    scale *= 1.0 + vRim.x * spall * held;
    scale = mix(vec3(1.0), scale, vShade.a * vClear);
    fragColor = vec4(scale * 0.5, 1.0);
}
)";

constexpr float kSkinMetres = 0.06f;
}  // namespace

DecalRenderer::DecalRenderer() : shader_(kDecalVertex, kDecalFragment), quads_({3, 2, 3, 4, 2}) {}

void DecalRenderer::collect(Engine& engine) {
    vertices_.clear();
    for (const Decal* decal : engine.service<engine::DecalSystem>().decals()) {
        const Transform& placement = decal->transform();
        const glm::vec3 centre = placement.position(), normal = placement.forward();
        const glm::vec3 right = placement.right() * (decal->size * 0.5f);
        const glm::vec3 up = placement.up() * (decal->size * 0.5f);
        const glm::vec4 shade(glm::vec3(decal->color), decal->color.a * decal->opacity());
        for (const glm::vec2& corner : QuadBuffer::kCorners) {
            const glm::vec3 world = centre + right * corner.x + up * corner.y;
            vertices_.insert(vertices_.end(),
                             {world.x, world.y, world.z, corner.x, corner.y, normal.x, normal.y, normal.z,
                              shade.r, shade.g, shade.b, shade.a, decal->rimLight, decal->turn()});
        }
    }
}

void DecalRenderer::draw(Engine& engine, const DecalView& view) {
    collect(engine);
    if (vertices_.empty()) return;
    shader_.use();
    shader_.set("uViewProjection", view.viewProjection);
    shader_.set("uEye", view.eye);
    shader_.set("uFogDensity", view.fogDensity);
    shader_.set("uSkin", kSkinMetres);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    // Far off, one step of the depth buffer outgrows the pull; the offset,
    // counted in steps, keeps the mark in front there.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -2.0f);
    glEnable(GL_BLEND);
    glBlendFunc(GL_DST_COLOR, GL_SRC_COLOR);
    quads_.bind();
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size() / quads_.floatsPerVertex()));
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

}  // namespace engine
