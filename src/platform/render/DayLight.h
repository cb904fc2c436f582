#pragma once

#include <glm/glm.hpp>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/Component.h"

namespace engine {

// The time of day a scene is lit at, named by a preset. On start it turns its object to the
// preset's sun at `heading` (degrees about Y the sunlight travels toward), sets the Light there
// (adding one when missing) and gives every camera of the scene the preset's sky. The city kit
// lights the preset's share of its windows: list the day light before the city it lights.
class DayLight : public Component {
    SNIPER_COMPONENT(DayLight)

public:
    struct Preset {
        std::string_view name;
        float elevation;  // degrees of the sun above the horizon
        glm::vec4 sunColor;
        float intensity;
        glm::vec4 sky;  // the cameras' clear colour, which the sky and haze are made from
        float litWindowShare;
    };

    std::string preset = "noon";
    float heading = 0.0f;

    void reflect(FieldVisitor& v) override;
    void onStart() override;

    static std::span<const Preset> presets();
    // Null for a name no preset has.
    static const Preset* find(std::string_view name);
    // The share of windows the scene's enabled day light asks to be lit; 0 without one.
    static float litWindowShare(Engine& engine);

private:
    void lightSun(const Preset& chosen);
    void paintSky(const Preset& chosen);
};

}  // namespace engine
