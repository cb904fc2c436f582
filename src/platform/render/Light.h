#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace engine {

// A directional light shining along its object's forward (+Z).
class Light : public Component {
    SNIPER_COMPONENT(Light)

public:
    glm::vec4 color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 1.0f;

    void reflect(FieldVisitor& v) override;

    // The first enabled light on an active object, if any.
    static Light* first(Engine& engine);
};

}  // namespace engine
