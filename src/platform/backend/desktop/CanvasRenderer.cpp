/*
 * Draws every active canvas through ImGui draw lists. For each canvas, draw takes the laid-out
 * widget rectangles, works out each widget's opacity and clip area, and passes it to drawWidget,
 * which paints the enabled components of the object one over another. Images and the focus frame
 * go through the sprite atlas, raw images through a camera view, a texture or the atlas, and
 * sliders and input boxes are built from plain shapes. The focus frame comes last, over all
 * canvases.
 */
#include "platform/backend/desktop/CanvasRenderer.h"

#include <imgui.h>

#include <algorithm>
#include <cstdint>
#include <map>

#include "platform/backend/desktop/GuiRenderer.h"
#include "platform/backend/desktop/ImageViews.h"
#include "platform/backend/desktop/Palette.h"
#include "platform/backend/desktop/SpriteAtlas.h"
#include "platform/backend/desktop/TextureLibrary.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/InputRouter.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace engine {

namespace {
// An object without a button keeps its colour. Not being interactable is tested before pressed, so
// a disabled button looks dimmed even while held.
glm::vec4 buttonTint(const Button* button, glm::vec4 color) {
    if (!button) return color;
    if (!button->interactable) return {color.r * 0.6f, color.g * 0.6f, color.b * 0.6f, color.a * 0.5f};
    if (button->pressed) return {color.r * 0.72f, color.g * 0.72f, color.b * 0.72f, color.a};
    return color;
}

ImU32 faded(int r, int g, int b, int a, float alpha) {
    // Adding 0.5 rounds instead of cutting off: 235 at half opacity is 117.5 and becomes 118.
    return IM_COL32(r, g, b, static_cast<int>(static_cast<float>(a) * alpha + 0.5f));
}

glm::vec4 faded(glm::vec4 color, float alpha) {
    color.a *= alpha;
    return color;
}

ImU32 faded(const glm::vec4& color, float opacity, float alpha) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(color.r, color.g, color.b, color.a * opacity * alpha));
}

void drawSlider(ImDrawList& list, const Slider& slider, const CanvasRect& r, float alpha) {
    const float span = slider.maxValue - slider.minValue;
    // An empty range puts the handle at the left instead of dividing by zero. A reversed range
    // works too, as both signs cancel: from 10 to 0, the value 2.5 gives -7.5 / -10 = 0.75.
    const float t = span != 0.0f ? std::clamp((slider.value() - slider.minValue) / span, 0.0f, 1.0f) : 0.0f;
    // The minimum sizes keep a very low slider visible. At height 40 the bar reaches 6 pixels
    // either side of the middle and the knob's radius is 18.
    const float midY = r.y + r.height * 0.5f, half = std::max(2.0f, r.height * 0.15f);
    const float knob = std::max(4.0f, r.height * 0.45f);
    const float handleX = r.x + r.width * t;
    list.AddRectFilled({r.x, midY - half}, {r.x + r.width, midY + half}, faded(40, 40, 45, 200, alpha), half);
    list.AddRectFilled({r.x, midY - half}, {handleX, midY + half}, faded(Palette::kAccent, 0.9f, alpha),
                       half);
    list.AddCircleFilled({handleX, midY}, knob, faded(245, 245, 245, 255, alpha), 24);
    list.AddCircle({handleX, midY}, knob, faded(Palette::kOutline, 1.0f, alpha), 24, 2.0f);
}

void drawTexture(ImDrawList& list, unsigned texture, const CanvasRect& r, const glm::vec2& uv0,
                 const glm::vec2& uv1, const glm::vec4& c) {
    // The texture number is widened to pointer size first, since ImTextureID is cast from it as a
    // pointer would be.
    list.AddImage(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(texture)), {r.x, r.y},
                  {r.x + r.width, r.y + r.height}, {uv0.x, uv0.y}, {uv1.x, uv1.y},
                  ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)));
}

void drawRawImage(ImDrawList& list, const TextureLibrary& textures, SpriteAtlas& sprites,
                  const ImageViews& views, const RawImage& image, const CanvasRect& r, float scale,
                  float alpha) {
    const glm::vec4 c = faded(image.color, alpha);
    const glm::vec4& uv = image.uvRect;
    // An image with a camera ends here even when its view has no texture yet; it does not fall
    // back to the named texture. The full rectangle 0, 0, 1, 1 is drawn from v = 1 to v = 0, which
    // turns the view upright.
    if (image.camera) {
        // A camera's view lies bottom row first.
        if (const unsigned view = views.texture(image))
            drawTexture(list, view, r, {uv.x, 1.0f - uv.y}, {uv.x + uv.z, 1.0f - uv.y - uv.w}, c);
        return;
    }
    const unsigned texture = textures.get(image.texture);
    // A name without a texture is looked up as a sprite instead.
    if (!texture) {
        sprites.draw(list, image.texture, r, c, scale);
        return;
    }
    drawTexture(list, texture, r, {uv.x, uv.y}, {uv.x + uv.z, uv.y + uv.w}, c);
}

// The box itself, its frame lit while focused; the text is drawn by the caller.
void drawInputBox(ImDrawList& list, const InputField& field, const CanvasRect& r, float alpha) {
    const float corner = std::min(r.width, r.height) * 0.15f;
    list.AddRectFilled({r.x, r.y}, {r.x + r.width, r.y + r.height}, faded(250, 250, 250, 235, alpha), corner);
    const ImU32 frame =
        field.focused() ? faded(Palette::kAccent, 1.0f, alpha) : faded(90, 90, 95, 255, alpha);
    list.AddRect({r.x, r.y}, {r.x + r.width, r.y + r.height}, frame, corner, 0,
                 field.focused() ? 3.0f : 1.5f);
}

// Where a widget may draw: inside every ScrollView rectangle above it.
CanvasRect clipFor(const GameObject& object, const std::map<const GameObject*, CanvasRect>& rects,
                   const glm::vec2& screen) {
    float x0 = 0.0f, y0 = 0.0f, x1 = screen.x, y1 = screen.y;
    // Starts at the parent, so a ScrollView does not clip the widget on its own object.
    for (const GameObject* at = object.parent(); at; at = at->parent()) {
        const ScrollView* view = at->getComponent<ScrollView>();
        auto rect = rects.find(at);
        // An ancestor counts if its ScrollView is enabled and the layout gave it a rectangle;
        // others are passed over and the climb goes on.
        if (!view || !view->enabled() || rect == rects.end()) continue;
        const CanvasRect& r = rect->second;
        x0 = std::max(x0, r.x);
        y0 = std::max(y0, r.y);
        x1 = std::min(x1, r.x + r.width);
        y1 = std::min(y1, r.y + r.height);
    }
    // Views from 100 to 400 and from 350 to 550 leave 350 to 400, a width of 50. Views that do not
    // meet would give a negative width, so it is held at 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}
}  // namespace

void CanvasRenderer::draw(Engine& engine, const glm::vec2& screen) const {
    for (Canvas* canvas : Canvas::active(engine)) {
        const float scale = canvas->scaleFactor(screen);
        const std::vector<CanvasWidget> widgets = canvas->layout(screen);
        // Filled completely before any drawing, because clipFor looks up the rectangles of a
        // widget's ancestors.
        std::map<const GameObject*, CanvasRect> rects;
        for (const CanvasWidget& widget : widgets) rects[widget.object] = widget.rect;
        ImDrawList& list = gui_.drawList();
        // Widgets are painted in layout order, so a later one covers an earlier one.
        for (const CanvasWidget& widget : widgets) {
            const float alpha = CanvasGroup::alphaOf(*widget.object);
            if (alpha <= 0.0f) continue;
            const CanvasRect clip = clipFor(*widget.object, rects, screen);
            // The last argument intersects this area with the clip already in force. Each push
            // needs its pop below, or the area would carry over to the next widget.
            list.PushClipRect({clip.x, clip.y}, {clip.x + clip.width, clip.y + clip.height}, true);
            drawWidget(widget, scale, alpha);
            list.PopClipRect();
        }
    }
    drawFocus(engine, screen);
}

// Above every canvas, so a control under a neighbour's shadow still shows its frame.
void CanvasRenderer::drawFocus(Engine& engine, const glm::vec2& screen) const {
    const std::optional<CanvasRect> focused = engine.service<engine::InputRouter>().focusedRect();
    if (!focused) return;
    // The frame belongs to no canvas, so it takes its scale from the screen against 1280 x 720,
    // using the tighter side: 1920 x 1080 gives 1.5 and a margin of 10.5 pixels.
    const float scale = std::min(screen.x / 1280.0f, screen.y / 720.0f);
    const float margin = 7.0f * scale;
    const CanvasRect frame{focused->x - margin, focused->y - margin, focused->width + 2 * margin,
                           focused->height + 2 * margin};
    sprites_.draw(gui_.drawList(), kFocusSprite, frame, glm::vec4(1.0f), scale);
}

void CanvasRenderer::drawWidget(const CanvasWidget& widget, float scale, float alpha) const {
    const GameObject& object = *widget.object;
    ImDrawList& list = gui_.drawList();
    const Button* button = object.getComponent<Button>();
    // A disabled Button counts as none, so its image keeps its full colour.
    if (button && !button->enabled()) button = nullptr;
    // The image goes first and the text last, so a label on the same object stays readable over
    // its background.
    if (const Image* image = object.getComponent<Image>(); image && image->enabled())
        sprites_.draw(list, image->sprite, widget.rect, faded(buttonTint(button, image->color), alpha), scale,
                      image->fillAmount);
    if (const RawImage* raw = object.getComponent<RawImage>(); raw && raw->enabled())
        drawRawImage(list, textures_, sprites_, images_, *raw, widget.rect, scale, alpha);
    if (const Slider* slider = object.getComponent<Slider>(); slider && slider->enabled())
        drawSlider(list, *slider, widget.rect, alpha);
    const CanvasRect& r = widget.rect;
    if (const InputField* field = object.getComponent<InputField>(); field && field->enabled()) {
        drawInputBox(list, *field, r, alpha);
        const bool empty = field->text.empty();
        // The placeholder shows while the field is empty and unfocused. With focus a "|" stands in
        // for the caret, so "Bob" is drawn as "Bob|" and an empty field as "|".
        const std::string shown = empty && !field->focused() ? field->placeholder
                                  : field->focused()         ? field->text + "|"
                                                             : field->text;
        const glm::vec4 ink = empty && !field->focused() ? glm::vec4(0.5f, 0.5f, 0.5f, 1.0f)
                                                         : glm::vec4(0.1f, 0.1f, 0.1f, 1.0f);
        // At height 40 the text is 20 pixels high and keeps 8 pixels clear on either side.
        const float inset = r.height * 0.2f;
        gui_.drawText({r.x + inset, r.y, r.width - 2.0f * inset, r.height}, shown, r.height * 0.5f,
                      faded(ink, alpha), TextAnchor::MiddleLeft, false);
    }
    // The font size grows with both the canvas and the widget's content scale: 24 at 1.5 and 1 is
    // drawn at 36.
    if (const Text* text = object.getComponent<Text>(); text && text->enabled())
        gui_.drawText({r.x, r.y, r.width, r.height}, text->text,
                      static_cast<float>(text->fontSize) * scale * widget.contentScale,
                      faded(text->color, alpha), TextAnchor::MiddleCenter);
}

}  // namespace engine
