#pragma once

#include <glm/glm.hpp>

#include "platform/ui/Canvas.h"

namespace engine {

class Engine;
class GuiRenderer;

// Draws every active canvas, lowest sortingOrder first, its widgets in
// hierarchy order: Image sprites, Button backgrounds (darker while pressed,
// greyed when not interactable), horizontal Sliders and centred Text.
class CanvasRenderer {
public:
    explicit CanvasRenderer(GuiRenderer& gui) : gui_(gui) {}

    void draw(Engine& engine, const glm::vec2& screen) const;

private:
    void drawWidget(const CanvasWidget& widget, float scale) const;

    GuiRenderer& gui_;
};

}  // namespace engine
