#pragma once

#include "platform/core/Component.h"
#include "platform/packages/ScopeGun.h"

namespace engine {

// The shooting kit's input controller on the player rig. It remembers the zoom
// index the slider last asked for and walks the gun there one level at a time.
class ShooterInput : public Component {
    SNIPER_COMPONENT(ShooterInput)

public:
    Ref<ScopeGun> gun;

    void reflect(FieldVisitor& v) override;

    void ZoomSlider(int target);
    // The scope press: toggles the gun's scope, then tells the level's controls
    // (the object tagged "GameController") through ZoomButton.
    void ScopeButton();
    int rememberedZoom() const { return zoomIndex_; }

private:
    int zoomIndex_ = 0;
};

}  // namespace engine
