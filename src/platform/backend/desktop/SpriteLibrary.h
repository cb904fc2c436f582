#pragma once

#include <glm/glm.hpp>
#include <string>

#include "platform/ui/RectTransform.h"

struct ImDrawList;

namespace engine {

// Draws the sprites of the sprite catalogue procedurally, as vector shapes
// tinted by a colour ("scope" is a full-screen overlay). The empty name, and any
// name a scene file could not have given, draw a plain rounded rectangle.
class SpriteLibrary {
public:
    static bool knows(const std::string& name);
    // fillAmount below 1 shows only the left part of the sprite.
    static void draw(ImDrawList& list, const std::string& name, const CanvasRect& rect,
                     const glm::vec4& color, float fillAmount = 1.0f);
};

}  // namespace engine
