/*
 * Gives a mark its timed life: creation notes the time and schedules the object's destruction,
 * opacity() works out the fade from that time, and enabling or disabling joins or leaves the
 * DecalSystem list.
 */
#include "platform/render/Decal.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/render/DecalSystem.h"

namespace engine {

namespace {
constexpr float kFadeSeconds = 1.0f;

// Taken from where the mark lies rather than from the game's random numbers,
// whose sequence the rest of the game shares.
float turnAt(const glm::vec3& position) {
    // Scaling the sine up before keeping only its fraction makes nearby positions differ widely,
    // while the same position repeats its value.
    const float wave = std::sin(glm::dot(position, glm::vec3(12.9898f, 78.233f, 37.719f))) * 43758.5453f;
    return wave - std::floor(wave);
}
}  // namespace

void Decal::reflect(FieldVisitor& v) {
    field(v, "size", size, above(0).atMost(100));
    field(v, "color", color, kUnit);
    field(v, "rimLight", rimLight, kUnit);
    field(v, "lifeSeconds", lifeSeconds, above(0).atMost(86400));
}

void Decal::onCreated() {
    born_ = engine().time().time();
    engine().destroy(gameObject(), lifeSeconds);
}

void Decal::onEnable() { engine().service<engine::DecalSystem>().add(*this); }

void Decal::onDisable() { engine().service<engine::DecalSystem>().remove(*this); }

float Decal::turn() const { return turnAt(transform().position()); }

float Decal::opacity() const {
    const auto left = static_cast<float>(static_cast<double>(lifeSeconds) - (engine().time().time() - born_));
    // A life shorter than the fade becomes the divisor, so the mark still starts at 1: with
    // lifeSeconds 0.5 and 0.25 left, opacity is 0.5.
    return std::clamp(left / std::min(kFadeSeconds, lifeSeconds), 0.0f, 1.0f);
}

}  // namespace engine
