#pragma once

#include <glm/glm.hpp>
#include <string>

#include "platform/core/Component.h"
#include "platform/packages/ScopeGun.h"

namespace engine {

class Button;
class ScopeControls;
class Slider;

// The shooting kit's input controller on the player rig. Each frame it takes
// aim it asks the input router for the mouse and reads the player's key
// bindings: the fire input held (or pressed and released within the frame)
// fires, the scope input toggles the scope, each zoom-in or zoom-out press
// (a wheel notch by default) is one zoom step, the reload input reloads, and
// look motion turns the rig (yaw about the world up, pitch about its own right)
// within its look range, and the hold-breath input or the on-screen hold
// button, held, holds the gun's breath. It remembers the
// zoom index the slider last asked for, walks the gun there one level at a
// time, and keeps the slider showing the gun's zoom and spanning its levels.
class ShooterInput : public Component {
    SNIPER_COMPONENT(ShooterInput)

public:
    Ref<ScopeGun> gun;
    Ref<Slider> zoomSlider;
    // Held down by a pointer or a finger, it holds the breath.
    Ref<Button> holdBreathButton;
    // Degrees of turn per mouse count at the unzoomed view; the player's own
    // setting scales it.
    float sensitivity = 0.07f;
    // Profile int: the player's sensitivity in percent of the above.
    std::string sensitivityKey = "AimSensitivity";
    // Profile int: 1 turns the view up for a mouse moved down; any other value does not.
    std::string invertKey = "InvertY";
    // How far the view may turn from the heading and pitch the scene gave the
    // rig, in degrees: left/right, up and down.
    float lookYawRange = 60.0f;
    float lookPitchUp = 30.0f;
    float lookPitchDown = 40.0f;

    static constexpr int kDefaultSensitivityPercent = 100;
    static constexpr int kMinSensitivityPercent = 10;
    static constexpr int kMaxSensitivityPercent = 400;

    void reflect(FieldVisitor& v) override;
    void onStart() override;
    void onUpdate() override;
    void onLateUpdate() override;
    void onDisable() override;

    void ZoomSlider(int target);
    // The scope press: toggles the gun's scope, then tells the level's scope
    // controls through ZoomButton. Like firing, it does nothing while the rig
    // takes no input.
    void ScopeButton();
    // The on-screen fire and reload buttons.
    void Fire();
    void Reload();
    int rememberedZoom() const { return zoomIndex_; }

    // Degrees per mouse count at the current view: the field of view scales
    // it, so the reticle crosses the same share of the scope per count at
    // every zoom.
    float degreesPerCount() const;

    // Turns the rig so the view (the main camera, or the rig itself without
    // one) looks straight at a world point. A main camera that is not on the
    // rig is turned on its own.
    void AimAt(const glm::vec3& worldPoint);
    float yaw() const { return yaw_; }
    float pitch() const { return pitch_; }

private:
    bool takesInput() const;
    void readFire();
    void readBreath();
    void readZoom();
    void readLook();
    void turn(float yawDegrees, float pitchDegrees);
    void applyView();
    void faceAlong(const glm::vec3& localForward);
    bool carries(const GameObject& object) const;
    float sensitivityScale() const;

    int zoomIndex_ = 0;
    float yaw_ = 0.0f;
    float pitch_ = 0.0f;
    float startYaw_ = 0.0f;
    float startPitch_ = 0.0f;
};

}  // namespace engine
