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
    // The one look of the level screens: dark panels, amber controls, light text, dark rims.
    static constexpr glm::vec4 kPanel{0.10f, 0.12f, 0.16f, 0.88f};
    static constexpr glm::vec4 kAccent{0.96f, 0.74f, 0.22f, 1.0f};
    static constexpr glm::vec4 kText{0.96f, 0.96f, 0.94f, 1.0f};
    static constexpr glm::vec4 kOutline{0.06f, 0.07f, 0.09f, 1.0f};

    static bool knows(const std::string& name);
    // fillAmount below 1 shows only the left part of the sprite.
    static void draw(ImDrawList& list, const std::string& name, const CanvasRect& rect,
                     const glm::vec4& color, float fillAmount = 1.0f);
};

}  // namespace engine
