#include "platform/packages/ScopeGun.h"

#include <algorithm>

namespace engine {

namespace {
constexpr float kDefaultFieldOfView = 60.0f;
}

void ScopeGun::reflect(FieldVisitor& v) { field(v, "zoomFieldsOfView", zoomFieldsOfView); }

void ScopeGun::ZoomAdjust(int step) {
    const int direction = step > 0 ? 1 : (step < 0 ? -1 : 0);
    zoomLevel_ = std::clamp(zoomLevel_ + direction, 0, std::max(0, highestZoomLevel()));
}

float ScopeGun::fieldOfView() const {
    if (zoomFieldsOfView.empty()) return kDefaultFieldOfView;
    return zoomFieldsOfView[static_cast<std::size_t>(zoomLevel_)];
}

}  // namespace engine
