#pragma once

#include <glm/glm.hpp>
#include <optional>

#include "platform/core/Component.h"
#include "platform/ui/RectTransform.h"

namespace engine {

// A viewport over a larger content object, shown clipped to the view's
// rectangle. normalizedPosition runs 0..1 on each scrollable axis: x 0 shows the
// content's left edge, 1 its right edge; y 1 shows its top, 0 its bottom. The
// view places the content on those axes; dragging and the "Mouse ScrollWheel"
// axis (while the mouse is over the view) move it.
class ScrollView : public Component {
    SNIPER_COMPONENT(ScrollView)

public:
    Ref<GameObject> content;
    bool vertical = true;
    bool horizontal = true;
    // Screen pixels moved per unit of the wheel axis.
    float scrollSensitivity = 400.0f;

    void reflect(FieldVisitor& v) override;
    void onStart() override { place(); }
    void onUpdate() override;
    // After the frame's scripts, so a resized content still sits where the position says.
    void onLateUpdate() override { place(); }

    glm::vec2 normalizedPosition() const { return position_; }
    // Clamped to 0..1; axes that do not scroll keep their value.
    void setNormalizedPosition(const glm::vec2& position);
    // Moves the content with a pointer that moved by `delta` screen pixels (y down).
    void drag(const glm::vec2& delta);

private:
    struct Frames {
        CanvasRect view, content;  // screen pixels
        float scale;
    };
    std::optional<Frames> frames() const;
    void place();

    glm::vec2 position_{0.0f, 1.0f};
};

}  // namespace engine
