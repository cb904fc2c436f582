#pragma once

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
class ParticleEmitter;
class ScopeControls;

// The rifle of the shooting kit: a list of zoom levels given as fields of view,
// level 0 being the unmagnified view, a clip of rounds, a bolt worked after
// every shot and a reload when the clip runs dry. It tells the level's scope
// controls and ammunition read-outs what it does, and gives the shooter the
// feel of each shot: flash, kick, hit marker, impact effects and sounds.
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

    void reflect(FieldVisitor& v) override;
    void onStart() override;
    void onLateUpdate() override;
    void onDisable() override;
    void onGui() override;

    int zoomLevel() const { return zoomLevel_; }
    int highestZoomLevel() const { return static_cast<int>(zoomFieldsOfView.size()) - 1; }
    // One step up (+1) or down (-1), held inside the gun's levels.
    void ZoomAdjust(int step);
    // The field of view of the current zoom level.
    float fieldOfView() const;
    // What the main camera shows: the zoom level's view while scoped, level 0's otherwise.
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

    // Fires when the bolt is closed, no reload runs and the fire interval has
    // passed; true when a shot left the barrel.
    bool Shoot();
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
    void applyKick();
    void endKick();
    void drawCentred(const std::string& sprite, float size);
    void reportAmmo();
    void applyFieldOfView();
    void playSound(const std::shared_ptr<AudioClip>& clip);
    bool soundOn();
    // The level's controls, kept once found and looked for again only once they are gone or inactive.
    ScopeControls* controls();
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
    Ref<GameObject> kickedView_;
    Ref<Component> controlsOwner_;
    ScopeControls* controls_ = nullptr;
    glm::quat viewRest_{1.0f, 0.0f, 0.0f, 0.0f};
    double kickStart_ = 0.0;
    double markerUntil_ = -1.0;
    bool headMarker_ = false;
};

}  // namespace engine
