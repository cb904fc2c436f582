#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"

// A trigger volume an opponent or a vehicle must not reach: their arrival fails the level.
class GameFailedCaller : public engine::Component {
    SNIPER_COMPONENT(GameFailedCaller)

public:
    // Only the editor's drawing of the volume uses these.
    glm::vec4 color1{1.0f, 0.0f, 1.0f, 0.5f};
    glm::vec4 color2{1.0f, 0.0f, 1.0f, 0.5f};
    glm::vec4 color3{1.0f, 0.0f, 1.0f, 0.5f};

    void reflect(engine::FieldVisitor& v) override;
    void onTriggerEnter(engine::GameObject& other) override;

    float GetHandleSize(const glm::vec3& position) const;
};
