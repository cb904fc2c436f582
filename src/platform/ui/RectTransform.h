#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace engine {

// A rectangle in canvas units: x, y of the top-left corner, y growing downwards.
struct CanvasRect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

    bool contains(const glm::vec2& point) const {
        return point.x >= x && point.x <= x + width && point.y >= y && point.y <= y + height;
    }
};

// Places a canvas widget inside its parent's rectangle. Every value is in canvas
// units with a top-left origin and y pointing down: anchors (0,0) are the parent's
// top-left corner, (1,1) its bottom-right. Scene files give each 2D value as [x, y, 0].
class RectTransform : public Component {
    SNIPER_COMPONENT(RectTransform)

public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    // Offset of the pivot from its place within the anchor box.
    glm::vec2 anchoredPosition{0.0f};
    // Size beyond the anchor box: the whole size when both anchors meet.
    glm::vec2 sizeDelta{100.0f};
    glm::vec2 pivot{0.5f};

    void reflect(FieldVisitor& v) override;

    CanvasRect resolve(const CanvasRect& parent) const;
};

}  // namespace engine
