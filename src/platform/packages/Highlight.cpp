#include "platform/packages/Highlight.h"

namespace engine {

namespace {
// Wider than this, the outline would stand apart from the object in rings.
constexpr Limits kOutlinePixels = above(0.0).atMost(16.0);
}  // namespace

void Highlight::reflect(FieldVisitor& v) {
    field(v, "color", color, kUnit);
    field(v, "width", width, kOutlinePixels);
    field(v, "highlighted", highlighted);
    v.operation("EnableHighlight", &Highlight::EnableHighlight);
    v.operation("DisableHighlight", &Highlight::DisableHighlight);
}

}  // namespace engine
