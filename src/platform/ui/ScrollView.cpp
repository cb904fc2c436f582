/*
 * Scrolls a content object behind a view by shifting its anchoredPosition. Wheel input and pointer
 * drags both become a pixel delta in drag, which turns it into a normalized position;
 * setNormalizedPosition clamps that and place moves the content. Each step measures the current
 * layout through frames and does nothing when that fails.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/input/TouchInput.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Gui.h"

namespace engine {

namespace {
const Canvas* owningCanvas(const GameObject& object) {
    for (const GameObject* at = &object; at; at = at->parent())
        if (const Canvas* canvas = at->getComponent<Canvas>()) return canvas;
    return nullptr;
}
}  // namespace

void ScrollView::reflect(FieldVisitor& v) {
    field(v, "content", content, Need::Optional);
    field(v, "vertical", vertical);
    field(v, "horizontal", horizontal);
    field(v, "scrollSensitivity", scrollSensitivity, within(0, 100000));
    glm::vec3 position{position_, 0.0f};
    field(v, "normalizedPosition", position);
    // Clamped here as well, since a value from the visitor does not pass through
    // setNormalizedPosition.
    position_ = glm::clamp(glm::vec2(position), 0.0f, 1.0f);
}

// Both rectangles come from one layout pass in screen pixels. Empty when there is no canvas above,
// no content, or either object is not in that canvas's layout.
std::optional<ScrollView::Frames> ScrollView::frames() const {
    const Canvas* canvas = owningCanvas(gameObject());
    GameObject* inner = content.get();
    if (!canvas || !inner) return std::nullopt;
    const glm::vec2 screen(engine().service<engine::Gui>().screenWidth(),
                           engine().service<engine::Gui>().screenHeight());
    std::optional<CanvasRect> view, shown;
    for (const CanvasWidget& widget : canvas->layout(screen)) {
        if (widget.object == &gameObject()) view = widget.rect;
        if (widget.object == inner) shown = widget.rect;
    }
    if (!view || !shown) return std::nullopt;
    return Frames{*view, *shown, canvas->scaleFactor(screen)};
}

void ScrollView::setNormalizedPosition(const glm::vec2& position) {
    // An axis that is switched off keeps its old position.
    if (horizontal) position_.x = std::clamp(position.x, 0.0f, 1.0f);
    if (vertical) position_.y = std::clamp(position.y, 0.0f, 1.0f);
    place();
}

void ScrollView::drag(const glm::vec2& delta) {
    const std::optional<Frames> f = frames();
    if (!f) return;
    // Content no larger than the view has nowhere to go on that axis.
    const glm::vec2 overflow{f->content.width - f->view.width, f->content.height - f->view.height};
    glm::vec2 next = position_;
    // Position x grows to the right but y is 1 at the top, hence the opposite signs; both make the
    // content follow the pointer. With a 200 pixel view and 600 pixel content, dragging down 100
    // adds 0.25 to y.
    if (overflow.x > 0.0f) next.x -= delta.x / overflow.x;
    if (overflow.y > 0.0f) next.y += delta.y / overflow.y;
    setNormalizedPosition(next);
}

void ScrollView::onUpdate() {
    const float wheel = engine().service<engine::TouchInput>().GetAxis("Mouse ScrollWheel");
    if (wheel == 0.0f) return;
    const std::optional<Frames> f = frames();
    if (!f) return;
    const glm::vec2 mouse = engine().service<engine::TouchInput>().mousePosition();
    // The mouse position counts y from the bottom, the layout from the top.
    const glm::vec2 topLeft{mouse.x,
                            static_cast<float>(engine().service<engine::Gui>().screenHeight()) - mouse.y};
    if (!f->view.contains(topLeft)) return;
    const float pixels = wheel * scrollSensitivity;
    // The wheel scrolls sideways only when vertical scrolling is off.
    drag(vertical ? glm::vec2{0.0f, pixels} : glm::vec2{pixels, 0.0f});
}

void ScrollView::place() {
    const std::optional<Frames> f = frames();
    RectTransform* placement = content ? content->getComponent<RectTransform>() : nullptr;
    if (!f || !placement) return;
    // Where the content's top-left must be, against where it is now, in canvas units.
    const glm::vec2 overflow{std::max(0.0f, f->content.width - f->view.width),
                             std::max(0.0f, f->content.height - f->view.height)};
    // At y 1 the tops line up; at y 0 the content sits higher by the whole overflow, so the
    // bottoms do.
    const glm::vec2 wanted{f->view.x - overflow.x * position_.x,
                           f->view.y - overflow.y * (1.0f - position_.y)};
    // Only the difference is added, so the anchors and pivot need no handling, and content already
    // in place stays put. At scale 2, 100 pixels are 50 canvas units.
    const glm::vec2 shift = (wanted - glm::vec2(f->content.x, f->content.y)) / f->scale;
    if (horizontal) placement->anchoredPosition.x += shift.x;
    if (vertical) placement->anchoredPosition.y += shift.y;
}

}  // namespace engine
