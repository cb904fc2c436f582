#pragma once

#include <string>

#include "platform/core/Component.h"

namespace engine {

// A text label of a canvas.
class Text : public Component {
    SNIPER_COMPONENT(Text)

public:
    std::string text;
    // Off for a see-through overlay: presses pass to what lies behind it.
    bool raycastTarget = true;
    glm::vec4 color{0.2f, 0.2f, 0.2f, 1.0f};
    int fontSize = 14;

    void reflect(FieldVisitor& v) override {
        field(v, "text", text);
        field(v, "color", color, kUnit);
        field(v, "raycastTarget", raycastTarget);
        field(v, "fontSize", fontSize, within(1, 300));
    }
};

}  // namespace engine
