#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/RectTransform.h"

namespace engine {

// One widget object of a canvas with its rectangle in screen pixels (top-left origin).
struct CanvasWidget {
    GameObject* object;
    CanvasRect rect;
};

// The root of a screen-space UI laid out against a reference resolution and
// scaled to the window. Match modes: "Expand" (default) keeps the whole reference
// area visible, "Shrink" fills the screen with it, "MatchWidthOrHeight" blends the
// width (0) and height (1) scales by matchWidthOrHeight.
class Canvas : public Component {
    SNIPER_COMPONENT(Canvas)

public:
    glm::vec2 referenceResolution{1280.0f, 720.0f};
    std::string screenMatchMode = "Expand";
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;

    void reflect(FieldVisitor& v) override;

    // Screen pixels per canvas unit.
    float scaleFactor(const glm::vec2& screen) const;
    // Active descendants (the canvas object included) in hierarchy order, parents first.
    std::vector<CanvasWidget> layout(const glm::vec2& screen) const;

    // Enabled canvases on active objects, lowest sortingOrder first.
    static std::vector<Canvas*> active(Engine& engine);
    // Where a widget is drawn on a screen of that size; nothing when no active canvas draws it.
    static std::optional<CanvasRect> drawnRect(Engine& engine, const GameObject& widget,
                                               const glm::vec2& screen);

private:
    void layoutChildren(GameObject& object, const CanvasRect& parent, float scale,
                        std::vector<CanvasWidget>& out) const;
};

}  // namespace engine
