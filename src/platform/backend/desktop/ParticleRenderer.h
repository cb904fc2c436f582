#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/backend/desktop/QuadBuffer.h"
#include "platform/backend/desktop/ShaderProgram.h"

namespace engine {

class Engine;
class Transform;
struct Particle;

// What the particle pass needs from the frame being drawn.
struct ParticleView {
    glm::mat4 viewProjection;
    const Transform* camera;
    glm::vec3 fogColor;
    float fogDensity;
    // The scene's resolved depth for soft particles; 0 draws them hard.
    unsigned depthTexture;
    glm::vec2 viewport;
    float nearClip;
    float farClip;
    unsigned puffTexture;
};

// Draws every live particle as a quad facing the camera, a soft round spot or
// a ragged puff (the texture library's sprite), after the opaque geometry:
// covering particles back to front with alpha blending, then glowing ones
// added on top. Particles test depth but never write it; given the
// scene's depth they fade out where they meet geometry instead of cutting a
// hard line into it.
class ParticleRenderer {
public:
    ParticleRenderer();
    ParticleRenderer(const ParticleRenderer&) = delete;
    ParticleRenderer& operator=(const ParticleRenderer&) = delete;

    void draw(Engine& engine, const ParticleView& view);

private:
    struct Quad {
        glm::vec3 centre;
        float size;
        glm::vec4 color;
        float distance;
        float turn;  // radians
        float puff;  // 1 for the puff sprite, 0 for the spot
    };

    static float turn(const Particle& particle);

    void collect(Engine& engine, const glm::vec3& eye);
    void drawQuads(const std::vector<Quad>& quads, bool additive);

    ShaderProgram shader_;
    QuadBuffer quads_;
    std::vector<Quad> covering_;
    std::vector<Quad> glowing_;
    std::vector<float> vertices_;
};

}  // namespace engine
