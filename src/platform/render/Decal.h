#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace engine {

// A round mark lying flat on a surface, facing out along its object's forward
// (+Z), such as a bullet hole. It darkens the surface it lies on, so it takes
// that surface's light, shadow and haze; a broken rim around it is lighter.
// It fades out at the end of its lifetime and then removes its object.
class Decal : public Component {
    SNIPER_COMPONENT(Decal)

public:
    float size = 0.2f;  // metres across, rim included
    // The share of the surface's light left in the mark, per channel; alpha is its strength.
    glm::vec4 color{0.12f, 0.11f, 0.1f, 1.0f};
    float rimLight = 0.35f;     // how much lighter the rim makes the surface, 1 being twice as bright
    float lifeSeconds = 30.0f;  // scaled

    void reflect(FieldVisitor& v) override;
    void onCreated() override;
    void onEnable() override;
    void onDisable() override;

    // 1 until the mark starts fading at the end of its life, then down to 0.
    float opacity() const;
    // A value in [0, 1) that turns the rim's pattern, so marks in different places differ.
    float turn() const;

private:
    double born_ = 0.0;
};

}  // namespace engine
