#pragma once

#include <algorithm>
#include <array>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Task.h"
#include "platform/packages/Bullet.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

class AudioSource;
class HitReceiver;
class Image;
class ParticleEmitter;
class ScopeControls;

// The rifle of the shooting kit: a list of fields of view, the first the
// unmagnified view and the rest the scope's magnified steps, a clip of rounds,
// a bolt worked after every shot and a reload when the clip runs dry. It tells
// the level's scope controls and ammunition read-outs what it does, and gives
// the shooter the feel of each shot: flash, kick, hit marker, impact effects
// and sounds. While scoped the aim sways; holding the breath steadies it for as
// long as the breath lasts.
class ScopeGun : public Component {
    SNIPER_COMPONENT(ScopeGun)

public:
    std::vector<float> zoomFieldsOfView{60.0f, 30.0f, 20.0f, 12.0f, 8.0f};
    int clipSize = 5;
    float fireRate = 0.5f;  // seconds between shots
    float boltTime = 1.0f;
    float reloadTime = 2.5f;
    int damage = 35;
    int hitForce = 300;
    float range = 3000.0f;
    std::shared_ptr<AudioClip> fireSound;
    std::shared_ptr<AudioClip> boltSound;
    std::shared_ptr<AudioClip> reloadSound;
    // Heard when a pull is refused because the gun reloads, so no pull goes unanswered.
    std::shared_ptr<AudioClip> refusedSound;
    static constexpr double kRefusedSpacing = 0.3;
    // Profile key of the sound switch; 0 means sound on.
    std::string soundSwitchKey = "PlayerState";
    SpriteName crossHairSprite = "crosshair";
    float crossHairSize = 32.0f;
    Ref<ParticleEmitter> muzzleFlash;
    float kickDegrees = 2.0f;  // the view jumps up this far and settles back
    float kickSeconds = 0.5f;  // never longer than the bolt
    // Shown by receivers that have no hit effect of their own.
    std::shared_ptr<const Prefab> hitEffect;
    // Left where a shot lands on anything that is not a receiver.
    std::shared_ptr<const Prefab> missEffect;
    // Also left there, lying on the surface and ending itself: a bullet hole.
    std::shared_ptr<const Prefab> holeEffect;
    float impactLifetime = 3.0f;
    std::shared_ptr<AudioClip> hitSound;
    std::shared_ptr<AudioClip> headShotSound;
    std::shared_ptr<AudioClip> missSound;
    SpriteName hitMarkerSprite = "hitmarker";
    SpriteName headShotMarkerSprite = "hitmarker_head";
    float hitMarkerSize = 44.0f;
    float hitMarkerSeconds = 0.3f;  // unscaled, so slow motion does not stretch it
    // Beyond this distance a bullet loses damage, down to falloffFloor of it at twice the distance.
    float falloffRange = 3000.0f;
    float falloffFloor = 0.5f;
    // The most the scoped aim wanders from where the rig points, in degrees; 0 holds it still.
    float swayDegrees = 0.0f;
    // A held breath keeps this share of the sway.
    float heldSwayShare = 0.08f;
    // How quickly the sway follows the scope and the breath.
    float swaySettleSeconds = 0.25f;
    float breathSeconds = 4.0f;        // a full breath held down to nothing
    float breathRefillSeconds = 3.0f;  // nothing back to a full breath
    // Shown while scoped; its fill is the breath left.
    Ref<GameObject> breathMeter;
    Ref<Image> breathFill;
    glm::vec4 breathColor{0.55f, 0.85f, 1.0f, 0.9f};
    // The colour of a spent breath, which must come back whole before the next hold.
    glm::vec4 spentBreathColor{0.9f, 0.3f, 0.25f, 0.9f};

    void reflect(FieldVisitor& v) override;
    void onStart() override;
    void onUpdate() override;
    void onLateUpdate() override;
    void onDisable() override;
    void onGui() override;

    // Zoom level 0 is the scope's first magnified step, so the scope never opens at the naked eye's view.
    int zoomLevel() const { return zoomLevel_; }
    int highestZoomLevel() const { return std::max(0, static_cast<int>(zoomFieldsOfView.size()) - 2); }
    // One step up (+1) or down (-1), held inside the gun's levels.
    void ZoomAdjust(int step);
    // The field of view of the current zoom level; the unmagnified one for a gun with no steps.
    float fieldOfView() const;
    // What the main camera shows: the zoom level's view while scoped, the unmagnified one otherwise.
    float viewFieldOfView() const;
    float unzoomedFieldOfView() const;
    bool scoped() const { return scoped_; }
    void ToggleScope();
    // Closes the scope the way a reload does, telling the level's controls.
    void leaveScope();
    // The extra pitch of the view in degrees at this moment of the kick.
    float kickAngle() const;
    // The marker sprite drawn this frame, empty when none.
    const std::string& hitMarker() const;
    // Where the sway has the aim now, in degrees of yaw and pitch from where the rig points.
    glm::vec2 swayAngles() const;

    // The breath input, given every frame by whoever reads the devices.
    void holdBreath(bool held) { breathWanted_ = held; }
    bool holdingBreath() const { return holding_; }
    // The breath left, 0..1.
    float breath() const { return breath_; }
    // Run out while held: no hold until the breath is whole again.
    bool breathSpent() const { return breathSpent_; }
    // The damage a bullet carries after flying `distance` metres.
    int damageAt(float distance) const;

    // Fires when the bolt is closed, no reload runs and the fire interval has
    // passed; true when a shot left the barrel. A pull while the bolt is
    // worked is kept (one at most) and fires the moment the gun is ready.
    bool Shoot();
    bool shotKept() const { return shotKept_; }
    // Lets go of the trigger and the breath, for a rig that stops taking input.
    void letGo();
    // Starts a reload unless one runs, the bolt is moving or the clip is full.
    bool Reload();
    int clip() const { return clip_; }
    bool bolting() const { return bolting_; }
    bool reloading() const { return reloading_; }

private:
    Bullet aimedBullet() const;
    void deliver(const Bullet& bullet);
    void landMiss(const RaycastHit& hit);
    void confirmHit(bool head);
    void startKick();
    void holdView(GameObject& view);
    void applyViewOffset();
    void releaseView();
    void updateBreath(float seconds);
    void showBreath();
    void drawSwayPhases();
    void drawCentred(const std::string& sprite, float size);
    void reportAmmo();
    void applyFieldOfView();
    void playSound(const std::shared_ptr<AudioClip>& clip);
    bool soundOn();
    // The level's controls, kept once found and looked for again only once they are gone or inactive.
    ScopeControls* controls();
    void refusePull();
    void startBolt();
    void finishBolt();
    Task boltSequence();
    Task reloadSequence();

    int zoomLevel_ = 0;
    bool scoped_ = false;
    int clip_ = 0;
    bool bolting_ = false;
    bool reloading_ = false;
    double nextShotTime_ = 0.0;
    double nextRefusalTime_ = 0.0;
    bool shotKept_ = false;
    bool breathWanted_ = false;
    bool holding_ = false;
    bool breathSpent_ = false;
    float breath_ = 1.0f;
    float swayScale_ = 0.0f;
    std::array<float, 4> swayPhases_{};
    Ref<GameObject> heldView_;
    Ref<Component> controlsOwner_;
    ScopeControls* controls_ = nullptr;
    glm::quat viewRest_{1.0f, 0.0f, 0.0f, 0.0f};
    double kickStart_ = 0.0;
    double markerUntil_ = -1.0;
    bool headMarker_ = false;
};

}  // namespace engine
