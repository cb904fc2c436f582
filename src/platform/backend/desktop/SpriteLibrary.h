#pragma once

#include <glm/glm.hpp>
#include <string>

#include "platform/ui/RectTransform.h"

struct ImDrawList;

namespace engine {

// The game's sprites, drawn procedurally as vector shapes tinted by a colour:
// coin, cash, skull, star, lock, reticle, scope (full-screen overlay), button,
// panel, fire, scope_button, headshot, caution. Unknown names draw a plain
// rounded rectangle of the colour.
class SpriteLibrary {
public:
    static bool knows(const std::string& name);
    // fillAmount below 1 shows only the left part of the sprite.
    static void draw(ImDrawList& list, const std::string& name, const CanvasRect& rect,
                     const glm::vec4& color, float fillAmount = 1.0f);
};

}  // namespace engine
