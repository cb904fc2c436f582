#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/packages/ScopeGun.h"

namespace engine {

class ScopeControls;

// The shooting kit's input controller on the player rig. It reads the touch
// input each frame: "Fire1" held fires, "Fire2" pressed toggles the scope, the
// scroll wheel steps the zoom, "R" reloads, and "Mouse X"/"Mouse Y" turn the
// rig (yaw about the world up, pitch about its own right). It remembers the
// zoom index the slider last asked for and walks the gun there one level at a time.
class ShooterInput : public Component {
    SNIPER_COMPONENT(ShooterInput)

public:
    Ref<ScopeGun> gun;
    // Degrees of turn per unit of "Mouse X"/"Mouse Y" at the unzoomed view.
    float sensitivity = 0.1f;
    float pitchLimit = 80.0f;

    void reflect(FieldVisitor& v) override;
    void onStart() override;
    void onUpdate() override;

    void ZoomSlider(int target);
    // The scope press: toggles the gun's scope, then tells the level's scope
    // controls through ZoomButton.
    void ScopeButton();
    int rememberedZoom() const { return zoomIndex_; }

    // Turns the rig so the view (the main camera, or the rig itself without
    // one) looks straight at a world point. A main camera that is not on the
    // rig is turned on its own.
    void AimAt(const glm::vec3& worldPoint);
    float yaw() const { return yaw_; }
    float pitch() const { return pitch_; }

private:
    void readFire();
    void readScroll();
    void readLook();
    void turn(float yawDegrees, float pitchDegrees);
    void applyView();
    void faceAlong(const glm::vec3& localForward);
    bool carries(const GameObject& object) const;

    int zoomIndex_ = 0;
    float scrollCarry_ = 0.0f;
    float yaw_ = 0.0f;
    float pitch_ = 0.0f;
};

}  // namespace engine
