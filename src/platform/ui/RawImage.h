#pragma once

#include <string>

#include "platform/core/Component.h"

namespace engine {

// A texture drawn on a canvas: a surface texture ("bricks", "windows", "asphalt",
// "grass") or, for any other name, a sprite. uvRect picks the part of the
// texture shown as (x, y, width, height) in texture units, so tiling needs
// only a wider rect.
class RawImage : public Component {
    SNIPER_COMPONENT(RawImage)

public:
    std::string texture;
    glm::vec4 color{1.0f};
    // Off for a see-through overlay: presses pass to what lies behind it.
    bool raycastTarget = true;
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};

    void reflect(FieldVisitor& v) override;
};

}  // namespace engine
