#pragma once

namespace engine {

// The level's on-screen scope controls, as the kit's gun and input controller
// see them. The game's level controller implements it.
class ScopeControls {
public:
    virtual ~ScopeControls() = default;
    virtual void ZoomButton() = 0;
    virtual void DisableZoomingScopeImage() = 0;
    virtual void EnableZoomButton() = 0;
    // Whether the cross-hair may be drawn at all.
    virtual bool crossHairAllowed() const = 0;
};

// The ammunition read-out the gun updates.
class AmmoDisplay {
public:
    virtual ~AmmoDisplay() = default;
    virtual void RemainingBullet(int clip, int clipSize) = 0;
};

}  // namespace engine
