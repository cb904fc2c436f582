#include "platform/backend/desktop/Renderer.h"

#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "platform/backend/desktop/GlApi.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"

namespace engine {

namespace {
const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    gl_Position = uViewProjection * world;
}
)";

const char* kMeshFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform int uTextured;
uniform float uTiling;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform float uFogDensity;
out vec4 fragColor;
void main() {
    vec4 base = uColor;
    if (uTextured == 1) base *= texture(uTexture, vUv * uTiling);
    float lambert = max(dot(normalize(vNormal), -uLightDirection), 0.0);
    vec3 lit = base.rgb * (uAmbient + uLightColor * lambert);
    float fog = uFogDensity * distance(vWorld, uEye);
    fragColor = vec4(mix(uFogColor, lit, exp(-fog * fog)), base.a);
}
)";

const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = corner;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uEye;
uniform vec3 uZenith;
uniform vec3 uHorizon;
out vec4 fragColor;
void main() {
    vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 direction = normalize(far.xyz / far.w - uEye);
    float up = smoothstep(0.0, 0.6, direction.y);
    vec3 ground = uHorizon * 0.85;
    vec3 sky = mix(uHorizon, uZenith, up);
    fragColor = vec4(direction.y < 0.0 ? mix(uHorizon, ground, smoothstep(0.0, -0.2, direction.y)) : sky, 1.0);
}
)";

// Lighting when the scene has no Light: a warm sun from the upper left behind
// the viewer.
const glm::vec3 kDefaultSunDirection = glm::normalize(glm::vec3(0.4f, -0.8f, 0.45f));
const glm::vec3 kDefaultSunColor{1.0f, 0.96f, 0.88f};
}  // namespace

Renderer::Renderer() : meshShader_(kMeshVertex, kMeshFragment), skyShader_(kSkyVertex, kSkyFragment) {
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

void Renderer::draw(Engine& engine, const glm::ivec2& viewport) {
    glViewport(0, 0, viewport.x, viewport.y);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const Camera* camera = Camera::drawn(engine);
    if (!camera || viewport.x <= 0 || viewport.y <= 0) return;
    const float aspect = static_cast<float>(viewport.x) / static_cast<float>(viewport.y);
    const glm::mat4 viewProjection = projection(*camera, aspect) * viewMatrix(camera->transform());
    const glm::vec3 eye = camera->transform().position();
    const SkyColors sky = skyColors(camera->clearColor);
    drawSky(viewProjection, eye, sky);
    prepareMeshes(engine, viewProjection, eye, sky);
    particles_.draw(engine, {viewProjection, &camera->transform(), sky.horizon, fogDensity_});
}

void Renderer::drawSky(const glm::mat4& viewProjection, const glm::vec3& eye, const SkyColors& sky) {
    glDisable(GL_DEPTH_TEST);
    skyShader_.use();
    skyShader_.set("uInverseViewProjection", glm::inverse(viewProjection));
    skyShader_.set("uEye", eye);
    skyShader_.set("uZenith", sky.zenith);
    skyShader_.set("uHorizon", sky.horizon);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

void Renderer::prepareMeshes(Engine& engine, const glm::mat4& viewProjection, const glm::vec3& eye,
                             const SkyColors& sky) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Left-handed scene axes mirror the picture, so both windings face the
    // viewer.
    glDisable(GL_CULL_FACE);
    meshShader_.use();
    meshShader_.set("uViewProjection", viewProjection);
    meshShader_.set("uEye", eye);
    meshShader_.set("uFogColor", sky.horizon);
    meshShader_.set("uFogDensity", fogDensity_);
    meshShader_.set("uTexture", 0);
    const Light* light = Light::first(engine);
    const glm::vec3 direction = light ? light->transform().forward() : kDefaultSunDirection;
    const glm::vec3 color = light ? glm::vec3(light->color) * light->intensity : kDefaultSunColor;
    meshShader_.set("uLightDirection", glm::normalize(direction));
    meshShader_.set("uLightColor", color);
    meshShader_.set("uAmbient", sky.horizon * 0.45f);
    std::vector<const MeshRenderer*> translucent;
    for (const MeshRenderer* renderer : engine.findObjectsOfType<MeshRenderer>()) {
        if (!renderer->enabled()) continue;
        if (renderer->color.a < 1.0f)
            translucent.push_back(renderer);
        else
            drawMesh(*renderer);
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (const MeshRenderer* renderer : translucent) drawMesh(*renderer);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

void Renderer::drawMesh(const MeshRenderer& renderer) {
    const glm::mat4 model = renderer.transform().worldMatrix();
    meshShader_.set("uModel", model);
    meshShader_.set("uNormalMatrix", glm::transpose(glm::inverse(glm::mat3(model))));
    meshShader_.set("uColor", renderer.color);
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
