#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Camera.h"

namespace engine {

// A texture drawn on a canvas: a surface texture ("bricks", "windows", "asphalt",
// "grass") or, for any other name, a sprite. uvRect picks the part of the
// texture shown as (x, y, width, height) in texture units, so tiling needs
// only a wider rect. With a `camera` the image shows that camera's view instead,
// drawn each frame at the image's size while the image is on screen; the camera
// is then not drawn to the screen itself.
class RawImage : public Component {
    SNIPER_COMPONENT(RawImage)

public:
    std::string texture;
    glm::vec4 color{1.0f};
    // Off for a see-through overlay: presses pass to what lies behind it.
    bool raycastTarget = true;
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};
    Ref<Camera> camera;

    void reflect(FieldVisitor& v) override;
};

}  // namespace engine
