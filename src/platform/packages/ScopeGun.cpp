#include "platform/packages/ScopeGun.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/packages/HitReceiver.h"
#include "platform/packages/ScopeControls.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/ui/Gui.h"

namespace engine {

namespace {
constexpr float kDefaultFieldOfView = 60.0f;
}

void ScopeGun::reflect(FieldVisitor& v) {
    field(v, "zoomFieldsOfView", zoomFieldsOfView);
    field(v, "clipSize", clipSize);
    field(v, "fireRate", fireRate);
    field(v, "boltTime", boltTime);
    field(v, "reloadTime", reloadTime);
    field(v, "damage", damage);
    field(v, "hitForce", hitForce);
    field(v, "range", range);
    field(v, "fireSound", fireSound, Need::Optional);
    field(v, "boltSound", boltSound, Need::Optional);
    field(v, "reloadSound", reloadSound, Need::Optional);
    field(v, "soundSwitchKey", soundSwitchKey);
    field(v, "crossHairSprite", crossHairSprite);
    field(v, "crossHairSize", crossHairSize);
}

void ScopeGun::onStart() {
    clip_ = clipSize;
    reportAmmo();
    applyFieldOfView();
}

void ScopeGun::ZoomAdjust(int step) {
    const int direction = step > 0 ? 1 : (step < 0 ? -1 : 0);
    zoomLevel_ = std::clamp(zoomLevel_ + direction, 0, std::max(0, highestZoomLevel()));
    applyFieldOfView();
}

float ScopeGun::fieldOfView() const {
    if (zoomFieldsOfView.empty()) return kDefaultFieldOfView;
    return zoomFieldsOfView[static_cast<std::size_t>(zoomLevel_)];
}

float ScopeGun::unzoomedFieldOfView() const {
    return zoomFieldsOfView.empty() ? kDefaultFieldOfView : zoomFieldsOfView.front();
}

float ScopeGun::viewFieldOfView() const { return scoped_ ? fieldOfView() : unzoomedFieldOfView(); }

void ScopeGun::ToggleScope() {
    scoped_ = !scoped_;
    applyFieldOfView();
}

void ScopeGun::applyFieldOfView() {
    if (Camera* camera = Camera::main(engine())) camera->fieldOfView = viewFieldOfView();
}

bool ScopeGun::Shoot() {
    if (bolting_ || reloading_ || clip_ <= 0 || engine().time().time() < nextShotTime_) return false;
    nextShotTime_ = engine().time().time() + fireRate;
    playSound(fireSound);
    deliver(aimedBullet());
    --clip_;
    reportAmmo();
    startSequence(clip_ > 0 ? boltSequence() : reloadSequence());
    return true;
}

Bullet ScopeGun::aimedBullet() const {
    Bullet bullet;
    bullet.Damage = damage;
    bullet.HitForce = hitForce;
    bullet.range = range;
    // The cross-hair and the scope centre both sit in the middle of the view.
    if (Camera* camera = Camera::main(engine())) {
        const Ray ray = camera->viewportPointToRay({0.5f, 0.5f}, 1.0f);
        bullet.pointShoot = ray.origin;
        bullet.direction = ray.direction;
    } else {
        bullet.pointShoot = transform().position();
        bullet.direction = transform().forward();
    }
    return bullet;
}

void ScopeGun::deliver(const Bullet& bullet) {
    const auto hit = engine().physics().raycast(bullet.pointShoot, bullet.direction, bullet.range);
    if (!hit || !hit->collider) return;
    if (HitReceiver* receiver = hit->collider->gameObject().getComponent<HitReceiver>())
        receiver->OnHit(*hit, bullet);
}

// The kit reports the index of the last round (rounds left - 1); the ammunition
// label adds the one back, so a full clip of 5 reads "5 / 5".
void ScopeGun::reportAmmo() {
    for (AmmoDisplay* display : engine().findObjectsOfType<AmmoDisplay>())
        display->RemainingBullet(clip_ - 1, clipSize);
}

void ScopeGun::startBolt() {
    bolting_ = true;
    playSound(boltSound);
}

void ScopeGun::finishBolt() {
    bolting_ = false;
    if (ScopeControls* scope = controls()) scope->EnableZoomButton();
}

Task ScopeGun::boltSequence() {
    startBolt();
    co_await WaitSeconds{boltTime};
    finishBolt();
}

Task ScopeGun::reloadSequence() {
    reloading_ = true;
    // Looking through the scope ends with the reload; the controls close their display.
    scoped_ = false;
    applyFieldOfView();
    playSound(reloadSound);
    if (ScopeControls* scope = controls()) scope->DisableZoomingScopeImage();
    co_await WaitSeconds{reloadTime};
    clip_ = clipSize;
    reportAmmo();
    if (ScopeControls* scope = controls()) scope->DisableZoomingScopeImage();
    reloading_ = false;
    startBolt();
    co_await WaitSeconds{boltTime};
    finishBolt();
}

bool ScopeGun::Reload() {
    if (reloading_ || bolting_ || clip_ >= clipSize) return false;
    startSequence(reloadSequence());
    return true;
}

ScopeControls* ScopeGun::controls() const {
    const auto found = engine().findObjectsOfType<ScopeControls>();
    return found.empty() ? nullptr : found.front();
}

bool ScopeGun::soundOn() { return engine().prefs().getInt(soundSwitchKey, 0) == 0; }

void ScopeGun::playSound(const std::shared_ptr<AudioClip>& clip) {
    if (!clip || !soundOn()) return;
    AudioSource* source = gameObject().getComponent<AudioSource>();
    if (!source) source = gameObject().addComponent<AudioSource>();
    source->PlayOneShot(clip);
}

void ScopeGun::onGui() {
    ScopeControls* scope = controls();
    if (scoped_ || !scope || !scope->crossHairAllowed()) return;
    Gui& gui = engine().gui();
    const float x = (static_cast<float>(gui.screenWidth()) - crossHairSize) * 0.5f;
    const float y = (static_cast<float>(gui.screenHeight()) - crossHairSize) * 0.5f;
    gui.DrawTexture({x, y, crossHairSize, crossHairSize}, crossHairSprite);
}

}  // namespace engine
