#include "platform/backend/desktop/CanvasRenderer.h"

#include <imgui.h>

#include <algorithm>

#include "platform/backend/desktop/GuiRenderer.h"
#include "platform/backend/desktop/SpriteLibrary.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace engine {

namespace {
glm::vec4 buttonTint(const Button* button, glm::vec4 color) {
    if (!button) return color;
    if (!button->interactable) return {color.r * 0.6f, color.g * 0.6f, color.b * 0.6f, color.a * 0.5f};
    if (button->pressed) return {color.r * 0.72f, color.g * 0.72f, color.b * 0.72f, color.a};
    return color;
}

void drawSlider(ImDrawList& list, const Slider& slider, const CanvasRect& r) {
    const float span = slider.maxValue - slider.minValue;
    const float t = span != 0.0f ? std::clamp((slider.value() - slider.minValue) / span, 0.0f, 1.0f) : 0.0f;
    const float midY = r.y + r.height * 0.5f, half = std::max(2.0f, r.height * 0.15f);
    const float knob = std::max(4.0f, r.height * 0.45f);
    const float handleX = r.x + r.width * t;
    list.AddRectFilled({r.x, midY - half}, {r.x + r.width, midY + half}, IM_COL32(40, 40, 45, 200), half);
    list.AddRectFilled({r.x, midY - half}, {handleX, midY + half}, IM_COL32(240, 190, 50, 230), half);
    list.AddCircleFilled({handleX, midY}, knob, IM_COL32(245, 245, 245, 255), 24);
    list.AddCircle({handleX, midY}, knob, IM_COL32(60, 60, 60, 255), 24, 2.0f);
}
}  // namespace

void CanvasRenderer::draw(Engine& engine, const glm::vec2& screen) const {
    for (Canvas* canvas : Canvas::active(engine)) {
        const float scale = canvas->scaleFactor(screen);
        for (const CanvasWidget& widget : canvas->layout(screen)) drawWidget(widget, scale);
    }
}

void CanvasRenderer::drawWidget(const CanvasWidget& widget, float scale) const {
    const GameObject& object = *widget.object;
    ImDrawList& list = gui_.drawList();
    const Button* button = object.getComponent<Button>();
    if (button && !button->enabled()) button = nullptr;
    if (const Image* image = object.getComponent<Image>(); image && image->enabled())
        SpriteLibrary::draw(list, image->sprite, widget.rect, buttonTint(button, image->color),
                            image->fillAmount);
    if (const Slider* slider = object.getComponent<Slider>(); slider && slider->enabled())
        drawSlider(list, *slider, widget.rect);
    if (const Text* text = object.getComponent<Text>(); text && text->enabled()) {
        const CanvasRect& r = widget.rect;
        gui_.drawText({r.x, r.y, r.width, r.height}, text->text, static_cast<float>(text->fontSize) * scale,
                      text->color, TextAnchor::MiddleCenter);
    }
}

}  // namespace engine
