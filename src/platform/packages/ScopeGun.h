#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace engine {

// The rifle of the shooting kit: a list of zoom levels given as fields of view,
// level 0 being the unmagnified view.
class ScopeGun : public Component {
    SNIPER_COMPONENT(ScopeGun)

public:
    std::vector<float> zoomFieldsOfView{60.0f, 30.0f, 20.0f, 12.0f, 8.0f};

    void reflect(FieldVisitor& v) override;

    int zoomLevel() const { return zoomLevel_; }
    int highestZoomLevel() const { return static_cast<int>(zoomFieldsOfView.size()) - 1; }
    // One step up (+1) or down (-1), held inside the gun's levels.
    void ZoomAdjust(int step);
    float fieldOfView() const;
    bool scoped() const { return scoped_; }
    void ToggleScope() { scoped_ = !scoped_; }

private:
    int zoomLevel_ = 0;
    bool scoped_ = false;
};

}  // namespace engine
