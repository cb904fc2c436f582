#pragma once

#include "platform/core/Component.h"

namespace engine {

// A sprite drawn on a canvas; fillAmount crops it for bars and dials.
class Image : public Component {
    SNIPER_COMPONENT(Image)

public:
    SpriteName sprite;
    // Off for a see-through overlay: presses pass to what lies behind it.
    bool raycastTarget = true;
    glm::vec4 color{1.0f};
    float fillAmount = 1.0f;

    void reflect(FieldVisitor& v) override {
        field(v, "sprite", sprite);
        field(v, "color", color, kUnit);
        field(v, "raycastTarget", raycastTarget);
        field(v, "fillAmount", fillAmount, kUnit);
    }
};

}  // namespace engine
