#pragma once

#include <glm/glm.hpp>
#include <optional>

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"

namespace testsupport {

// Where a canvas control's middle is drawn on a screen of `size`, in pixels
// from the top left, as a player would click it; nothing when it is not drawn.
inline std::optional<glm::vec2> drawnCentre(engine::Engine& engine, const engine::GameObject& control,
                                            const glm::vec2& size) {
    for (engine::Canvas* canvas : engine::Canvas::active(engine))
        for (const engine::CanvasWidget& widget : canvas->layout(size))
            if (widget.object == &control)
                return glm::vec2{widget.rect.x + widget.rect.width / 2,
                                 widget.rect.y + widget.rect.height / 2};
    return std::nullopt;
}

}  // namespace testsupport
