#include "platform/backend/desktop/Renderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/backend/desktop/GlApi.h"
#include "platform/backend/desktop/SceneShaders.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"

namespace engine {

namespace {
// Lighting when the scene has no Light: a warm sun from the upper left behind
// the viewer.
const glm::vec3 kDefaultSunDirection = glm::normalize(glm::vec3(0.4f, -0.8f, 0.45f));
const glm::vec3 kDefaultSunColor{1.0f, 0.96f, 0.88f};
// Casters this far beyond the shadowed view toward the sun still shade it.
constexpr float kCasterReach = 300.0f;

glm::vec3 linear(const glm::vec3& srgb) { return glm::pow(glm::max(srgb, glm::vec3(0.0f)), glm::vec3(2.2f)); }
}  // namespace

Renderer::Renderer()
    : meshShader_(shaders::kMeshVertex, shaders::kMeshFragment),
      casterShader_(shaders::kCasterVertex, shaders::kCasterFragment),
      skyShader_(shaders::kSkyVertex, shaders::kSkyFragment) {
    glGenVertexArrays(1, &skyVao_);
}

Renderer::~Renderer() { glDeleteVertexArrays(1, &skyVao_); }

glm::mat4 Renderer::viewMatrix(const Transform& camera) {
    const glm::vec3 r = camera.right(), u = camera.up(), f = camera.forward(), eye = camera.position();
    glm::mat4 view(1.0f);
    for (int column = 0; column < 3; ++column) {
        view[column][0] = r[column];
        view[column][1] = u[column];
        view[column][2] = -f[column];
    }
    view[3] = glm::vec4(-glm::dot(r, eye), -glm::dot(u, eye), glm::dot(f, eye), 1.0f);
    return view;
}

glm::mat4 Renderer::projection(const Camera& camera, float aspect) {
    return glm::perspective(glm::radians(camera.fieldOfView), aspect, camera.nearClip, camera.farClip);
}

SkyColors Renderer::skyColors(const glm::vec4& clearColor) {
    const glm::vec3 zenith(clearColor);
    return {zenith, glm::mix(zenith, glm::vec3(0.92f, 0.93f, 0.95f), 0.55f)};
}

float Renderer::shadowDistance(const Camera& camera) {
    const float halfAngle = glm::radians(std::clamp(camera.fieldOfView, 0.1f, 179.0f)) * 0.5f;
    return std::clamp(45.0f / std::tan(halfAngle), std::min(30.0f, camera.farClip), camera.farClip);
}

void Renderer::draw(Engine& engine, const glm::ivec2& viewport) {
    settings_ = RenderSettings::forQuality(engine.graphicsQuality());
    const Camera* camera = Camera::drawn(engine);
    if (!camera || viewport.x <= 0 || viewport.y <= 0) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, std::max(viewport.x, 0), std::max(viewport.y, 0));
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    const float aspect = static_cast<float>(viewport.x) / static_cast<float>(viewport.y);
    const Light* light = Light::first(engine);
    Frame frame{projection(*camera, aspect) * viewMatrix(camera->transform()),
                camera->transform().position(),
                skyColors(camera->clearColor),
                {glm::normalize(light ? light->transform().forward() : kDefaultSunDirection),
                 light ? linear(glm::vec3(light->color)) * light->intensity : linear(kDefaultSunColor)}};
    collect(engine);
    drawShadows(*camera, aspect, frame);
    const bool offscreen = settings_.samples > 0 || settings_.softParticles;
    if (offscreen) {
        target_.begin(viewport, settings_.samples);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, viewport.x, viewport.y);
    }
    glClear(GL_DEPTH_BUFFER_BIT);
    drawSky(frame, static_cast<float>(engine.time().unscaledTime()));
    drawMeshes(frame);
    unsigned depth = 0;
    if (settings_.softParticles) {
        target_.resolveDepth();
        depth = target_.depthTexture();
    }
    particles_.draw(engine, {frame.viewProjection, &camera->transform(), frame.sky.horizon, fogDensity_, depth,
                             glm::vec2(viewport), camera->nearClip, camera->farClip});
    if (offscreen) target_.present();
}

void Renderer::collect(Engine& engine) {
    opaque_.clear();
    translucent_.clear();
    for (const MeshRenderer* renderer : engine.findObjectsOfType<MeshRenderer>()) {
        if (!renderer->enabled()) continue;
        (renderer->color.a < 1.0f ? translucent_ : opaque_).push_back(renderer);
    }
}

void Renderer::drawShadows(const Camera& camera, float aspect, Frame& frame) {
    shadows_.begin(settings_.shadowSize);
    if (settings_.shadowSize <= 0) return;
    const glm::mat4 slice = glm::perspective(glm::radians(camera.fieldOfView), aspect, camera.nearClip,
                                             shadowDistance(camera));
    frame.lightMatrix = ShadowMap::fit(glm::inverse(slice * viewMatrix(camera.transform())), frame.sun.direction,
                                       settings_.shadowSize, kCasterReach);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    casterShader_.use();
    casterShader_.set("uLightMatrix", frame.lightMatrix);
    for (const MeshRenderer* renderer : opaque_) {
        casterShader_.set("uModel", renderer->transform().worldMatrix());
        const MeshLibrary::Mesh& mesh = meshes_.get(renderer->mesh);
        glBindVertexArray(mesh.vao);
        glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void Renderer::drawSky(const Frame& frame, float time) {
    glDisable(GL_DEPTH_TEST);
    skyShader_.use();
    skyShader_.set("uInverseViewProjection", glm::inverse(frame.viewProjection));
    skyShader_.set("uEye", frame.eye);
    skyShader_.set("uZenith", frame.sky.zenith);
    skyShader_.set("uHorizon", frame.sky.horizon);
    skyShader_.set("uLightDirection", frame.sun.direction);
    skyShader_.set("uLightColor", frame.sun.color);
    skyShader_.set("uTime", time);
    skyShader_.set("uCloudOctaves", settings_.cloudOctaves);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

void Renderer::drawMeshes(const Frame& frame) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Left-handed scene axes mirror the picture, so both windings face the
    // viewer.
    glDisable(GL_CULL_FACE);
    meshShader_.use();
    meshShader_.set("uViewProjection", frame.viewProjection);
    meshShader_.set("uEye", frame.eye);
    const glm::vec3 horizon = linear(frame.sky.horizon);
    meshShader_.set("uFogColor", horizon);
    meshShader_.set("uFogDensity", fogDensity_);
    meshShader_.set("uTexture", 0);
    meshShader_.set("uShadowMap", 1);
    meshShader_.set("uLightDirection", frame.sun.direction);
    meshShader_.set("uLightColor", frame.sun.color);
    meshShader_.set("uSkyAmbient", linear(glm::mix(frame.sky.horizon, frame.sky.zenith, 0.5f)) * 0.6f);
    meshShader_.set("uGroundAmbient", horizon * frame.sun.color * glm::vec3(0.22f, 0.2f, 0.17f));
    const bool shadowed = settings_.shadowSize > 0;
    meshShader_.set("uShadowRadius", shadowed ? settings_.shadowFilterRadius : -1);
    meshShader_.set("uLightMatrix", frame.lightMatrix);
    meshShader_.set("uShadowTexel", shadowed ? 1.0f / static_cast<float>(settings_.shadowSize) : 0.0f);
    meshShader_.set("uNormalOffset",
                    shadowed ? 1.5f * ShadowMap::texelMetres(frame.lightMatrix, settings_.shadowSize) : 0.0f);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadows_.texture());
    for (const MeshRenderer* renderer : opaque_) drawMesh(*renderer);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (const MeshRenderer* renderer : translucent_) drawMesh(*renderer);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
}

void Renderer::drawMesh(const MeshRenderer& renderer) {
    const glm::mat4 model = renderer.transform().worldMatrix();
    meshShader_.set("uModel", model);
    meshShader_.set("uNormalMatrix", glm::transpose(glm::inverse(glm::mat3(model))));
    meshShader_.set("uColor", renderer.color);
    meshShader_.set("uRoughness", TextureLibrary::roughness(renderer.texture));
    const unsigned texture = textures_.get(renderer.texture);
    meshShader_.set("uTextured", texture ? 1 : 0);
    meshShader_.set("uTiling", renderer.tiling);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    const MeshLibrary::Mesh& mesh = meshes_.get(renderer.mesh);
    glBindVertexArray(mesh.vao);
    glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
}

}  // namespace engine
