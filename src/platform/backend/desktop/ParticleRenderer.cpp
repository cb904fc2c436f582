/*
 * Turns the emitters' particles into camera-facing quads and draws them in two blended batches.
 * draw calls collect, which sorts the particles into covering_ and glowing_, then sets the
 * uniforms and textures both batches share and passes each list to drawQuads. That expands the
 * quads into vertices_ and uploads them to the one buffer of quads_. The caller's depth function
 * and culling state apply, as neither is set here.
 */
#include "platform/backend/desktop/ParticleRenderer.h"

#include <algorithm>
#include <glm/gtc/constants.hpp>

#include "platform/backend/desktop/GlApi.h"
#include "platform/core/Engine.h"
#include "platform/particles/ParticleEmitter.h"
#include "platform/particles/ParticleSystem.h"

namespace engine {

namespace {
// Corners run from -1 to 1 and are scaled by half of aSize, so aSize is the full side of the quad.
// vTurned rotates the corner and maps it to 0..1 for the sprite; inside the unit circle it stays
// in that range at any angle. vPuff is flat because integers cannot be interpolated.
const char* kParticleVertex = R"(#version 330 core
layout(location = 0) in vec3 aCentre;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in float aSize;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec2 aLook;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
out vec3 vWorld;
out vec2 vTurned;
flat out int vPuff;
void main() {
    vec3 world = aCentre + (uRight * aCorner.x + uUp * aCorner.y) * (aSize * 0.5);
    vCorner = aCorner;
    float c = cos(aLook.x), s = sin(aLook.x);
    vTurned = mat2(c, s, -s, c) * aCorner * 0.5 + 0.5;
    vPuff = int(aLook.y);
    vColor = aColor;
    vWorld = world;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// metres undoes the perspective depth: 0 gives uNear and 1 gives uFar. A soft particle 0.3 in
// front of the scene with a fade of 0.6 keeps half its alpha, and one at or behind the surface
// keeps none. Glowing colour fades towards black with distance, because adding the fog colour
// would brighten the haze behind it.
const char* kParticleFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
in vec3 vWorld;
in vec2 vTurned;
flat in int vPuff;
uniform sampler2D uPuff;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform int uAdditive;
uniform sampler2D uDepth;
uniform int uSoft;
uniform vec2 uViewport;
uniform float uNear;
uniform float uFar;
uniform float uFadeMetres;
out vec4 fragColor;
float metres(float depth) {
    float z = depth * 2.0 - 1.0;
    return 2.0 * uNear * uFar / (uFar + uNear - z * (uFar - uNear));
}
void main() {
    float d = length(vCorner);
    if (d >= 1.0) discard;
    float soft = vPuff == 1 ? texture(uPuff, vTurned).r
                            : exp(-2.5 * d * d) * (1.0 - smoothstep(0.75, 1.0, d));
    if (uSoft == 1) {
        float scene = metres(texture(uDepth, gl_FragCoord.xy / uViewport).r);
        soft *= clamp((scene - metres(gl_FragCoord.z)) / uFadeMetres, 0.0, 1.0);
    }
    float fog = uFogDensity * distance(vWorld, uEye);
    float clear = exp(-fog * fog);
    vec3 rgb = uAdditive == 1 ? vColor.rgb * clear : mix(uFogColor, vColor.rgb, clear);
    fragColor = vec4(rgb, vColor.a * soft);
}
)";

// Depth over which a soft particle fades in in front of geometry.
constexpr float kFadeMetres = 0.6f;

}  // namespace

// The sizes mirror the vertex shader's attributes 0 to 4: centre, corner, size, colour, then turn
// and puff, 12 floats in all.
ParticleRenderer::ParticleRenderer() : shader_(kParticleVertex, kParticleFragment), quads_({3, 2, 1, 4, 2}) {}

// Each particle starts at its own angle and turns slowly, one way or the
// other, so puffs neither repeat nor stand still.
float ParticleRenderer::turn(const Particle& particle) {
    // A seed of 0.25 starts at a quarter turn and rotates by -0.4 radians per unit of age; 0.75
    // rotates by +0.4, and exactly 0.5 does not rotate.
    return particle.seed * glm::two_pi<float>() + (particle.seed - 0.5f) * 1.6f * particle.age;
}

void ParticleRenderer::collect(Engine& engine, const glm::vec3& eye) {
    covering_.clear();
    glowing_.clear();
    for (const ParticleEmitter* emitter : engine.service<engine::ParticleSystem>().emitters()) {
        auto& into = emitter->additive ? glowing_ : covering_;
        const float puff = emitter->shape == "puff" ? 1.0f : 0.0f;
        for (const Particle& particle : emitter->particles())
            into.push_back({particle.position, emitter->sizeAt(particle), emitter->colorAt(particle),
                            glm::distance(particle.position, eye), turn(particle), puff});
    }
    // Alpha blending depends on order, so the farthest go first. Adding gives the same sum in any
    // order, so glowing_ stays unsorted.
    std::sort(covering_.begin(), covering_.end(),
              [](const Quad& a, const Quad& b) { return a.distance > b.distance; });
}

void ParticleRenderer::draw(Engine& engine, const ParticleView& view) {
    const glm::vec3 eye = view.camera->position();
    collect(engine, eye);
    if (covering_.empty() && glowing_.empty()) return;
    shader_.use();
    shader_.set("uViewProjection", view.viewProjection);
    shader_.set("uRight", view.camera->right());
    shader_.set("uUp", view.camera->up());
    shader_.set("uEye", eye);
    shader_.set("uFogColor", view.fogColor);
    shader_.set("uFogDensity", view.fogDensity);
    shader_.set("uSoft", view.depthTexture ? 1 : 0);
    shader_.set("uDepth", 0);
    shader_.set("uViewport", view.viewport);
    shader_.set("uNear", view.nearClip);
    shader_.set("uFar", view.farClip);
    shader_.set("uFadeMetres", kFadeMetres);
    shader_.set("uPuff", 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, view.puffTexture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, view.depthTexture);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Must come before drawQuads, whose glBufferData writes to whichever array buffer is bound.
    quads_.bind();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    drawQuads(covering_, false);
    // The picture behind is kept whole and the source is added by its alpha: colour 0.5 at alpha
    // 0.4 adds 0.2.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    drawQuads(glowing_, true);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    // Depth writes must be back on before the next depth clear, since glClear obeys the mask.
    glDepthMask(GL_TRUE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
}

void ParticleRenderer::drawQuads(const std::vector<Quad>& quads, bool additive) {
    if (quads.empty()) return;
    vertices_.clear();
    vertices_.reserve(quads.size() * 6 * quads_.floatsPerVertex());
    // The values must follow the attribute order given to quads_. One quad becomes 6 vertices of
    // 12 floats, 72 floats or 288 bytes.
    for (const Quad& quad : quads)
        for (const glm::vec2& corner : QuadBuffer::kCorners)
            vertices_.insert(vertices_.end(),
                             {quad.centre.x, quad.centre.y, quad.centre.z, corner.x, corner.y, quad.size,
                              quad.color.r, quad.color.g, quad.color.b, quad.color.a, quad.turn, quad.puff});
    // Gives the buffer a fresh store, so the second batch does not disturb the first one's draw.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
                 GL_STREAM_DRAW);
    shader_.set("uAdditive", additive ? 1 : 0);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(quads.size() * 6));
}

}  // namespace engine
