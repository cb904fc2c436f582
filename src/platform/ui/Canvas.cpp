/*
 * Lays out a tree of widgets in canvas units and reports their rectangles in screen pixels.
 * `layout` gets the scale from `scaleFactor`, divides the screen by it to form the root rectangle,
 * and `layoutChildren` resolves each object against its parent, multiplying by the scale on
 * output. `drawnRect` repeats that layout for the active canvases until it meets the widget.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"

namespace engine {

void Canvas::reflect(FieldVisitor& v) {
    glm::vec3 reference{referenceResolution, 0.0f};
    field(v, "referenceResolution", reference, within(0, 100000));
    // `field` works on the temporary, so this copy is what brings a changed value into the member,
    // ahead of the check below.
    referenceResolution = glm::vec2(reference);
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f)
        v.refuse("referenceResolution", "width and height must be greater than 0");
    field(v, "screenMatchMode", screenMatchMode);
    field(v, "matchWidthOrHeight", matchWidthOrHeight, kUnit);
    field(v, "sortingOrder", sortingOrder);
}

float Canvas::scaleFactor(const glm::vec2& screen) const {
    const float byWidth = screen.x / std::max(referenceResolution.x, 1.0f);
    const float byHeight = screen.y / std::max(referenceResolution.y, 1.0f);
    // For a 1920x1440 screen and a 1280x720 reference the scales are 1.5 and 2. Shrink takes 2,
    // leaving 960x720 units; Expand takes 1.5, giving 1280x960.
    if (screenMatchMode == "Shrink") return std::max(byWidth, byHeight);
    if (screenMatchMode == "MatchWidthOrHeight") {
        // Blending in log space keeps a 2x wider screen and a 2x taller one symmetric.
        const float t = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
        return std::exp2(std::log2(byWidth) * (1.0f - t) + std::log2(byHeight) * t);
    }
    // Also the result for an unknown mode name.
    return std::min(byWidth, byHeight);
}

std::vector<CanvasWidget> Canvas::layout(const glm::vec2& screen) const {
    const float scale = scaleFactor(screen);
    const CanvasRect root{0.0f, 0.0f, screen.x / scale, screen.y / scale};
    std::vector<CanvasWidget> out;
    // The canvas object is added here because `layoutChildren` stops at any object that has a
    // Canvas.
    out.push_back({&gameObject(), {0.0f, 0.0f, screen.x, screen.y}});
    for (GameObject* child : gameObject().children()) layoutChildren(*child, root, scale, out);
    return out;
}

void Canvas::layoutChildren(GameObject& object, const CanvasRect& parent, float scale,
                            std::vector<CanvasWidget>& out) const {
    // A nested canvas lays itself out against the whole screen.
    if (!object.activeInHierarchy() || object.getComponent<Canvas>()) return;
    const RectTransform* placement = object.getComponent<RectTransform>();
    // An object without a RectTransform passes its parent's rectangle on to its children
    // unchanged.
    const CanvasRect own = placement ? placement->resolve(parent) : parent;
    out.push_back({&object, {own.x * scale, own.y * scale, own.width * scale, own.height * scale}});
    for (GameObject* child : object.children()) layoutChildren(*child, own, scale, out);
}

std::vector<Canvas*> Canvas::active(Engine& engine) {
    std::vector<Canvas*> canvases = engine.findObjectsOfType<Canvas>();
    std::erase_if(canvases, [](Canvas* c) { return !c->enabled(); });
    // A stable sort keeps canvases of equal order in the order they were found.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return canvases;
}

std::optional<CanvasRect> Canvas::drawnRect(Engine& engine, const GameObject& widget,
                                            const glm::vec2& screen) {
    // A widget below a nested canvas is found through that canvas, since the outer layout leaves
    // it out.
    for (Canvas* canvas : active(engine))
        for (const CanvasWidget& placed : canvas->layout(screen))
            if (placed.object == &widget) return placed.rect;
    return std::nullopt;
}

}  // namespace engine
