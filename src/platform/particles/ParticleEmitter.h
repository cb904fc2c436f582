#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace engine {

// One live particle, in world space.
struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float seed = 0.0f;  // fixed at birth in [0, 1), so particles of one emitter differ in looks
};

// A source of particles described in scene data: a burst at the start of each
// cycle and/or a steady rate, shot out in a cone around the object's forward,
// pulled by gravity, growing or shrinking and fading over each particle's life.
// The engine's particle system moves it on the scaled clock.
class ParticleEmitter : public Component {
    SNIPER_COMPONENT(ParticleEmitter)

public:
    float rateOverTime = 0.0f;   // particles per second while a cycle runs
    int burstCount = 0;          // particles at the start of every cycle
    float startLifetime = 1.0f;  // seconds each particle lives
    float startSpeed = 1.0f;
    float speedVariation = 0.0f;  // share of the speed taken off at random, 0..1
    float spreadAngle = 15.0f;    // half-angle of the cone in degrees, 0..180
    float gravity = 0.0f;         // downward pull in m/s^2; negative rises
    float startSize = 0.1f;
    float endSize = 0.1f;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float duration = 1.0f;  // length of one cycle in seconds
    bool looping = false;
    bool playOnStart = false;
    bool additive = false;  // glows: colours add up instead of covering
    // "dot", a soft round spot, or "puff", a ragged tuft for smoke and flames.
    std::string shape = "dot";
    int maxParticles = 500;

    void reflect(FieldVisitor& v) override;
    void onStart() override;
    void onEnable() override;
    void onDisable() override;

    // Starts a cycle here and on every emitter below this object.
    void Play();
    // Ends emission; live particles finish their lives.
    void Stop();
    bool isPlaying() const { return playing_; }
    // Still playing or still showing particles.
    bool isAlive() const { return playing_ || !particles_.empty(); }

    const std::vector<Particle>& particles() const { return particles_; }
    int liveCount() const { return static_cast<int>(particles_.size()); }
    float sizeAt(const Particle& particle) const;
    glm::vec4 colorAt(const Particle& particle) const;

    // One step of `seconds` scaled time: ages, moves and emits.
    void simulate(float seconds);

private:
    void startCycle();
    void age(float seconds);
    // Spreads the particles along the way the emitter moved, so a fast emitter leaves a trail.
    void emit(int count, const glm::vec3& from, const glm::vec3& to);
    glm::vec3 launchDirection();
    float lifeFraction(const Particle& particle) const;
    float nextSeed();

    std::vector<Particle> particles_;
    bool playing_ = false;
    float cycleTime_ = 0.0f;
    float owed_ = 0.0f;  // the fraction of a particle the rate has built up
    glm::vec3 lastPosition_{0.0f};
    std::uint32_t born_ = 0;  // particles made so far
};

}  // namespace engine
