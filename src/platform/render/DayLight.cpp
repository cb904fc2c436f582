#include "platform/render/DayLight.h"

#include <array>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"

namespace engine {

namespace {

// Noon is the look the levels had before they chose a time of day. The evening sun is low and
// warm, so shadows run long, under a deep blue sky with a quarter of the windows lit.
constexpr std::array<DayLight::Preset, 2> kPresets{{
    {"noon", 50.0f, {1.0f, 0.96f, 0.88f, 1.0f}, 1.0f, {0.45f, 0.6f, 0.8f, 1.0f}, 0.0f},
    {"evening", 20.0f, {1.0f, 0.64f, 0.38f, 1.0f}, 1.35f, {0.3f, 0.4f, 0.66f, 1.0f}, 0.25f},
}};

std::string presetNames() {
    std::string names;
    for (const DayLight::Preset& preset : kPresets)
        names += (names.empty() ? "" : ", ") + std::string(preset.name);
    return names;
}

}  // namespace

void DayLight::reflect(FieldVisitor& v) {
    field(v, "preset", preset);
    field(v, "heading", heading, within(-360, 360));
    if (!find(preset)) v.refuse("preset", "must be one of " + presetNames());
}

std::span<const DayLight::Preset> DayLight::presets() { return kPresets; }

const DayLight::Preset* DayLight::find(std::string_view name) {
    for (const Preset& candidate : kPresets)
        if (candidate.name == name) return &candidate;
    return nullptr;
}

float DayLight::litWindowShare(Engine& engine) {
    for (DayLight* day : engine.findObjectsOfType<DayLight>())
        if (day->enabled())
            if (const Preset* chosen = find(day->preset)) return chosen->litWindowShare;
    return 0.0f;
}

void DayLight::onStart() {
    const Preset* chosen = find(preset);
    if (!chosen) return;
    lightSun(*chosen);
    paintSky(*chosen);
}

void DayLight::lightSun(const Preset& chosen) {
    gameObject().transform().localRotation =
        glm::quat(glm::radians(glm::vec3(chosen.elevation, heading, 0.0f)));
    Light* light = gameObject().getComponent<Light>();
    if (!light) light = gameObject().addComponent<Light>();
    light->color = chosen.sunColor;
    light->intensity = chosen.intensity;
}

// Cameras of rigs that are switched off until their level starts are painted too.
void DayLight::paintSky(const Preset& chosen) {
    for (GameObject* root : engine().roots())
        for (Camera* camera : root->getComponentsInChildren<Camera>(true)) camera->clearColor = chosen.sky;
}

}  // namespace engine
