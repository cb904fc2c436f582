/*
 * Turns anchors, pivot, offset and size into a rectangle, working each axis separately through the
 * same formula.
 */
#include "platform/ui/RectTransform.h"

namespace engine {

namespace {
// Scene values are 3-number arrays; the third is ignored.
void flatField(FieldVisitor& v, const char* name, glm::vec2& value) {
    glm::vec3 wide{value, 0.0f};
    field(v, name, wide);
    value = glm::vec2(wide);
}

// Solves one axis: returns the start and writes the length to size. In a parent from 0 to 200 with
// both anchors and the pivot at 0.5, offset 10 and extra 100, the pivot lands at 110, the size is
// 100 and the start is 60.
float place(float start, float span, float anchorLow, float anchorHigh, float offset, float extra,
            float pivot, float& size) {
    const float low = start + span * anchorLow;
    const float boxSize = span * (anchorHigh - anchorLow);
    size = boxSize + extra;
    const float pivotAt = low + boxSize * pivot + offset;
    return pivotAt - size * pivot;
}
}  // namespace

void RectTransform::reflect(FieldVisitor& v) {
    flatField(v, "anchorMin", anchorMin);
    flatField(v, "anchorMax", anchorMax);
    flatField(v, "anchoredPosition", anchoredPosition);
    flatField(v, "sizeDelta", sizeDelta);
    flatField(v, "pivot", pivot);
}

CanvasRect RectTransform::resolve(const CanvasRect& parent) const {
    CanvasRect r;
    r.x = place(parent.x, parent.width, anchorMin.x, anchorMax.x, anchoredPosition.x, sizeDelta.x, pivot.x,
                r.width);
    r.y = place(parent.y, parent.height, anchorMin.y, anchorMax.y, anchoredPosition.y, sizeDelta.y, pivot.y,
                r.height);
    return r;
}

}  // namespace engine
