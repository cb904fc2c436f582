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
    const auto rect = engine::Canvas::drawnRect(engine, control, size);
    if (!rect) return std::nullopt;
    return glm::vec2{rect->x + rect->width / 2, rect->y + rect->height / 2};
}

}  // namespace testsupport
