#include "platform/particles/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <sstream>
#include <string>

#include "platform/core/Engine.h"
#include "platform/particles/ParticleSystem.h"

namespace engine {

namespace {

std::string number(float value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

void atLeast(FieldVisitor& v, const char* name, float value, float least) {
    if (value < least) v.refuse(name, "must be at least " + number(least));
}

void above(FieldVisitor& v, const char* name, float value, float bound) {
    if (value <= bound) v.refuse(name, "must be greater than " + number(bound));
}

void within(FieldVisitor& v, const char* name, float value, float low, float high) {
    if (value < low || value > high)
        v.refuse(name, "must lie between " + number(low) + " and " + number(high));
}

void colour(FieldVisitor& v, const char* name, const glm::vec4& value) {
    for (int i = 0; i < 4; ++i)
        if (value[i] < 0.0f || value[i] > 1.0f) v.refuse(name, "colour channels must lie between 0 and 1");
}

}  // namespace

void ParticleEmitter::reflect(FieldVisitor& v) {
    field(v, "rateOverTime", rateOverTime);
    atLeast(v, "rateOverTime", rateOverTime, 0.0f);
    field(v, "burstCount", burstCount);
    atLeast(v, "burstCount", static_cast<float>(burstCount), 0.0f);
    field(v, "startLifetime", startLifetime);
    above(v, "startLifetime", startLifetime, 0.0f);
    field(v, "startSpeed", startSpeed);
    atLeast(v, "startSpeed", startSpeed, 0.0f);
    field(v, "speedVariation", speedVariation);
    within(v, "speedVariation", speedVariation, 0.0f, 1.0f);
    field(v, "spreadAngle", spreadAngle);
    within(v, "spreadAngle", spreadAngle, 0.0f, 180.0f);
    field(v, "gravity", gravity);
    field(v, "startSize", startSize);
    atLeast(v, "startSize", startSize, 0.0f);
    field(v, "endSize", endSize);
    atLeast(v, "endSize", endSize, 0.0f);
    field(v, "startColor", startColor);
    colour(v, "startColor", startColor);
    field(v, "endColor", endColor);
    colour(v, "endColor", endColor);
    field(v, "duration", duration);
    above(v, "duration", duration, 0.0f);
    field(v, "looping", looping);
    field(v, "playOnStart", playOnStart);
    field(v, "additive", additive);
    field(v, "maxParticles", maxParticles);
    atLeast(v, "maxParticles", static_cast<float>(maxParticles), 1.0f);
    v.operation("Play", [this] { Play(); });
    v.operation("Stop", [this] { Stop(); });
}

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
    for (ParticleEmitter* below : gameObject().getComponentsInChildren<ParticleEmitter>())
        if (below != this) below->startCycle();
}

void ParticleEmitter::Stop() { playing_ = false; }

void ParticleEmitter::startCycle() {
    if (!isActiveAndEnabled()) return;
    playing_ = true;
    cycleTime_ = 0.0f;
    owed_ = 0.0f;
    lastPosition_ = transform().position();
    emit(burstCount, lastPosition_, lastPosition_);
}

void ParticleEmitter::simulate(float seconds) {
    if (seconds <= 0.0f) return;
    age(seconds);
    if (!playing_) return;
    const float running = std::min(seconds, std::max(0.0f, duration - cycleTime_));
    owed_ += rateOverTime * running;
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
    const int made = std::min(count, std::max(0, maxParticles - liveCount()));
    for (int i = 0; i < made; ++i) {
        const float speed = startSpeed * (1.0f - speedVariation * engine().random().value());
        const float along = static_cast<float>(i + 1) / static_cast<float>(made);
        particles_.push_back({glm::mix(from, to, along), launchDirection() * speed, 0.0f});
    }
}

// Uniform over the cap of the unit sphere inside the cone.
glm::vec3 ParticleEmitter::launchDirection() {
    Random& random = engine().random();
    const float cosine = 1.0f - random.value() * (1.0f - std::cos(glm::radians(spreadAngle)));
    const float sine = std::sqrt(std::max(0.0f, 1.0f - cosine * cosine));
    const float turn = random.value() * glm::two_pi<float>();
    const glm::vec3 local(sine * std::cos(turn), sine * std::sin(turn), cosine);
    return transform().rotation() * local;
}

float ParticleEmitter::lifeFraction(const Particle& particle) const {
    return startLifetime > 0.0f ? std::clamp(particle.age / startLifetime, 0.0f, 1.0f) : 1.0f;
}

float ParticleEmitter::sizeAt(const Particle& particle) const {
    return glm::mix(startSize, endSize, lifeFraction(particle));
}

glm::vec4 ParticleEmitter::colorAt(const Particle& particle) const {
    return glm::mix(startColor, endColor, lifeFraction(particle));
}

}  // namespace engine
