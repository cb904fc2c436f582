/*
 * Makes particles, moves them and works out their size and colour from their age. Switching on
 * adds the emitter to the engine's particle system; switching off removes it and drops its
 * particles. A cycle opens with a burst, then simulate ages what is alive, emits at the set rate
 * until duration is reached, and starts the next cycle or stops. lastPosition_, cycleTime_ and
 * owed_ carry the state between steps, and startCycle resets all three.
 */
#include "platform/particles/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "platform/core/Engine.h"
#include "platform/particles/ParticleSystem.h"

namespace engine {

namespace {

constexpr int kMostParticles = 100000;
const char* const kShapes[] = {"dot", "puff"};

}  // namespace

void ParticleEmitter::reflect(FieldVisitor& v) {
    // Each frame makes at most rate / 3 particles, an int, and the cap bounds what they hold.
    field(v, "rateOverTime", rateOverTime, within(0, 1000000));
    field(v, "burstCount", burstCount, within(0, kMostParticles));
    field(v, "startLifetime", startLifetime, above(0).atMost(86400));
    field(v, "startSpeed", startSpeed, within(0, 100000));
    field(v, "speedVariation", speedVariation, kUnit);
    field(v, "spreadAngle", spreadAngle, within(0, 180));
    field(v, "gravity", gravity, within(-1000, 1000));
    field(v, "startSize", startSize, kReach);
    field(v, "endSize", endSize, kReach);
    field(v, "startColor", startColor, kUnit);
    field(v, "endColor", endColor, kUnit);
    field(v, "duration", duration, above(0).atMost(86400));
    field(v, "looping", looping);
    field(v, "playOnStart", playOnStart);
    field(v, "additive", additive);
    field(v, "shape", shape);
    if (std::find(std::begin(kShapes), std::end(kShapes), shape) == std::end(kShapes))
        v.refuse("shape", "must be dot or puff");
    field(v, "maxParticles", maxParticles, within(1, kMostParticles));
    v.operation("Play", &ParticleEmitter::Play);
    v.operation("Stop", &ParticleEmitter::Stop);
}

// Starts this emitter alone, unlike Play, so emitters below it follow their own playOnStart.
void ParticleEmitter::onStart() {
    if (playOnStart) startCycle();
}

void ParticleEmitter::onEnable() { engine().service<engine::ParticleSystem>().add(*this); }

void ParticleEmitter::onDisable() {
    engine().service<engine::ParticleSystem>().remove(*this);
    playing_ = false;
    particles_.clear();
}

void ParticleEmitter::Play() {
    startCycle();
    // Skipping this emitter in the result keeps it from bursting twice.
    for (ParticleEmitter* below : gameObject().getComponentsInChildren<ParticleEmitter>())
        if (below != this) below->startCycle();
}

// Particles already alive live out their time, as simulate ages them before it looks at playing_.
void ParticleEmitter::Stop() { playing_ = false; }

void ParticleEmitter::startCycle() {
    if (!isActiveAndEnabled()) return;
    playing_ = true;
    cycleTime_ = 0.0f;
    owed_ = 0.0f;
    // Set before the burst, so a new cycle does not trail particles from where the last one ended.
    lastPosition_ = transform().position();
    emit(burstCount, lastPosition_, lastPosition_);
}

void ParticleEmitter::simulate(float seconds) {
    if (seconds <= 0.0f) return;
    age(seconds);
    if (!playing_) return;
    // Emission covers only what is left of the cycle: with a duration of 1, 0.75 already played
    // and a step of 0.5, it runs for 0.25.
    const float running = std::min(seconds, std::max(0.0f, duration - cycleTime_));
    owed_ += rateOverTime * running;
    // The fraction is carried over, so low rates still emit: 1.5 owed makes one particle and
    // leaves 0.5 for the next step.
    const int due = static_cast<int>(owed_);
    owed_ -= static_cast<float>(due);
    const glm::vec3 here = transform().position();
    emit(due, lastPosition_, here);
    lastPosition_ = here;
    cycleTime_ += seconds;
    if (cycleTime_ < duration) return;
    if (looping)
        startCycle();
    else
        playing_ = false;
}

void ParticleEmitter::age(float seconds) {
    const glm::vec3 pull(0.0f, -gravity * seconds, 0.0f);
    for (Particle& particle : particles_) {
        particle.age += seconds;
        particle.velocity += pull;
        particle.position += particle.velocity * seconds;
    }
    std::erase_if(particles_, [this](const Particle& p) { return p.age >= startLifetime; });
}

void ParticleEmitter::emit(int count, const glm::vec3& from, const glm::vec3& to) {
    // What does not fit under the cap is dropped, not owed: with 98 alive of 100, a count of 5
    // makes 2.
    const int made = std::min(count, std::max(0, maxParticles - liveCount()));
    for (int i = 0; i < made; ++i) {
        const float speed = startSpeed * (1.0f - speedVariation * engine().random().value());
        // Spreads the particles over the path moved in this step, ending at the new position: four
        // land at 0.25, 0.5, 0.75 and 1.
        const float along = static_cast<float>(i + 1) / static_cast<float>(made);
        particles_.push_back({glm::mix(from, to, along), launchDirection() * speed, 0.0f, nextSeed()});
    }
}

// Uniform over the cap of the unit sphere inside the cone.
glm::vec3 ParticleEmitter::launchDirection() {
    Random& random = engine().random();
    // Drawing the cosine evenly, not the angle, keeps directions from crowding round the axis. A
    // spread of 60 degrees gives cosines from 0.5 to 1, and 0 gives local z itself.
    const float cosine = 1.0f - random.value() * (1.0f - std::cos(glm::radians(spreadAngle)));
    // Rounding could push the difference just below 0, where the root would be NaN.
    const float sine = std::sqrt(std::max(0.0f, 1.0f - cosine * cosine));
    const float turn = random.value() * glm::two_pi<float>();
    const glm::vec3 local(sine * std::cos(turn), sine * std::sin(turn), cosine);
    return transform().rotation() * local;
}

// Counted and hashed rather than drawn from the game's random numbers, which
// looks alone should not use up.
float ParticleEmitter::nextSeed() {
    // The seed follows from the running count alone; its low 16 bits give a number from 0 to just
    // under 1.
    std::uint32_t h = ++born_ * 2654435761u;
    h = (h ^ (h >> 15)) * 2246822519u;
    return static_cast<float>((h ^ (h >> 13)) & 0xffffu) / 65536.0f;
}

float ParticleEmitter::lifeFraction(const Particle& particle) const {
    // Measured against the present startLifetime, so changing it shifts particles already alive.
    // An age of 1 in a lifetime of 4 gives 0.25.
    return startLifetime > 0.0f ? std::clamp(particle.age / startLifetime, 0.0f, 1.0f) : 1.0f;
}

float ParticleEmitter::sizeAt(const Particle& particle) const {
    return glm::mix(startSize, endSize, lifeFraction(particle));
}

glm::vec4 ParticleEmitter::colorAt(const Particle& particle) const {
    return glm::mix(startColor, endColor, lifeFraction(particle));
}

}  // namespace engine
