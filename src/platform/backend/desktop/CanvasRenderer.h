#pragma once

#include <glm/glm.hpp>

#include "platform/ui/Canvas.h"

namespace engine {

class Engine;
class GuiRenderer;
class ImageViews;
class SpriteAtlas;
class TextureLibrary;

// Draws every active canvas, lowest sortingOrder first, its widgets in
// hierarchy order: Image sprites (sliced ones with borders grown by the canvas scale), RawImage
// textures (or sprites by that name, or the view of their camera),
// Button backgrounds (darker while pressed, greyed when not interactable),
// horizontal Sliders, InputField boxes with their text or placeholder, and
// centred Text. CanvasGroup alpha fades a widget and everything below it;
// ScrollView descendants are clipped to the view. The keyboard and gamepad
// focus is framed by the "focus" sprite above them all.
class CanvasRenderer {
public:
    static constexpr const char* kFocusSprite = "focus";

    CanvasRenderer(GuiRenderer& gui, const TextureLibrary& textures, SpriteAtlas& sprites,
                   const ImageViews& images)
        : gui_(gui), textures_(textures), sprites_(sprites), images_(images) {}

    void draw(Engine& engine, const glm::vec2& screen) const;

private:
    void drawFocus(Engine& engine, const glm::vec2& screen) const;
    void drawWidget(const CanvasWidget& widget, float scale, float alpha) const;

    GuiRenderer& gui_;
    const TextureLibrary& textures_;
    SpriteAtlas& sprites_;
    const ImageViews& images_;
};

}  // namespace engine
