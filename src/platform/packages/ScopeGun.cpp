#include "platform/packages/ScopeGun.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/PrefStore.h"
#include "platform/packages/ActionCamera.h"
#include "platform/packages/HitReceiver.h"
#include "platform/packages/ScopeControls.h"
#include "platform/particles/ParticleEmitter.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Image.h"
#include "platform/ui/ModalStack.h"

namespace engine {

namespace {
constexpr float kDefaultFieldOfView = 60.0f;
// The kick reaches its top this fast, then eases back over the rest of its time.
constexpr float kKickRise = 0.04f;
constexpr float kHeadMarkerScale = 1.4f;
const std::string kNoMarker;
// The sway is two slow waves on each axis, the larger one the drift of the body, the smaller one the
// pulse; their weights add up to one, and each axis takes 1/sqrt(2) of the amplitude, so the aim stays
// inside a circle of the amplitude.
constexpr float kDriftWeight = 0.7f;
constexpr float kPulseWeight = 0.3f;
constexpr std::array<float, 4> kSwayHertz{0.23f, 0.61f, 0.31f, 0.83f};
const float kAxisShare = 1.0f / std::sqrt(2.0f);
// Below this share of its amplitude the sway is taken as gone and the view handed back.
constexpr float kSwayGone = 1e-4f;
}  // namespace

void ScopeGun::reflect(FieldVisitor& v) {
    field(v, "zoomFieldsOfView", zoomFieldsOfView, within(1, 16), kFieldOfView);
    field(v, "clipSize", clipSize, within(1, 1000));
    field(v, "fireRate", fireRate, kSeconds);
    field(v, "boltTime", boltTime, kSeconds);
    field(v, "reloadTime", reloadTime, kSeconds);
    field(v, "damage", damage, within(0, 1000000));
    field(v, "hitForce", hitForce, within(0, 1000000));
    field(v, "range", range, kExtent);
    field(v, "fireSound", fireSound, Need::Optional);
    field(v, "boltSound", boltSound, Need::Optional);
    field(v, "reloadSound", reloadSound, Need::Optional);
    field(v, "refusedSound", refusedSound, Need::Optional);
    field(v, "soundSwitchKey", soundSwitchKey);
    field(v, "crossHairSprite", crossHairSprite);
    field(v, "crossHairSize", crossHairSize, within(0, 4096));
    field(v, "muzzleFlash", muzzleFlash, Need::Optional);
    field(v, "kickDegrees", kickDegrees, within(0, 90));
    field(v, "kickSeconds", kickSeconds, kSeconds);
    field(v, "hitEffect", hitEffect, Need::Optional);
    field(v, "missEffect", missEffect, Need::Optional);
    field(v, "holeEffect", holeEffect, Need::Optional);
    field(v, "impactLifetime", impactLifetime, kSeconds);
    field(v, "hitSound", hitSound, Need::Optional);
    field(v, "headShotSound", headShotSound, Need::Optional);
    field(v, "missSound", missSound, Need::Optional);
    field(v, "hitMarkerSprite", hitMarkerSprite);
    field(v, "headShotMarkerSprite", headShotMarkerSprite);
    field(v, "hitMarkerSize", hitMarkerSize, within(0, 4096));
    field(v, "hitMarkerSeconds", hitMarkerSeconds, kSeconds);
    field(v, "falloffRange", falloffRange, kExtent);
    field(v, "falloffFloor", falloffFloor, kUnit);
    field(v, "swayDegrees", swayDegrees, within(0, 10));
    field(v, "heldSwayShare", heldSwayShare, kUnit);
    field(v, "swaySettleSeconds", swaySettleSeconds, kSeconds);
    field(v, "breathSeconds", breathSeconds, kSeconds);
    field(v, "breathRefillSeconds", breathRefillSeconds, kSeconds);
    field(v, "breathMeter", breathMeter, Need::Optional);
    field(v, "breathFill", breathFill, Need::Optional);
    field(v, "breathColor", breathColor, kUnit);
    field(v, "spentBreathColor", spentBreathColor, kUnit);
}

void ScopeGun::onStart() {
    clip_ = clipSize;
    reportAmmo();
    applyFieldOfView();
    drawSwayPhases();
    showBreath();
}

// A steady gun takes no random numbers, so adding one changes nothing else a seed decides.
void ScopeGun::drawSwayPhases() {
    if (swayDegrees <= 0.0f) return;
    for (float& phase : swayPhases_) phase = engine().random().range(0.0f, glm::two_pi<float>());
}

// Only the sign of `step` counts: 3 moves one level, like 1. The inner max keeps the upper bound
// from falling below 0, which std::clamp does not allow.
void ScopeGun::ZoomAdjust(int step) {
    const int direction = step > 0 ? 1 : (step < 0 ? -1 : 0);
    zoomLevel_ = std::clamp(zoomLevel_ + direction, 0, std::max(0, highestZoomLevel()));
    applyFieldOfView();
}

float ScopeGun::fieldOfView() const {
    if (zoomFieldsOfView.empty()) return kDefaultFieldOfView;
    const std::size_t step =
        std::min<std::size_t>(static_cast<std::size_t>(zoomLevel_) + 1, zoomFieldsOfView.size() - 1);
    return zoomFieldsOfView[step];
}

float ScopeGun::unzoomedFieldOfView() const {
    return zoomFieldsOfView.empty() ? kDefaultFieldOfView : zoomFieldsOfView.front();
}

float ScopeGun::viewFieldOfView() const { return scoped_ ? fieldOfView() : unzoomedFieldOfView(); }

// zoomLevel_ is left alone, so the scope opens again at the level last used.
void ScopeGun::ToggleScope() {
    scoped_ = !scoped_;
    applyFieldOfView();
}

// Looking through the scope ends; the controls close their display.
void ScopeGun::leaveScope() {
    scoped_ = false;
    applyFieldOfView();
    if (ScopeControls* scope = controls()) scope->DisableZoomingScopeImage();
}

void ScopeGun::applyFieldOfView() {
    if (Camera* camera = Camera::main(engine())) camera->fieldOfView = viewFieldOfView();
}

// A held trigger pulls every frame, so the refusal is heard at most every kRefusedSpacing seconds.
void ScopeGun::refusePull() {
    const double now = engine().time().time();
    if (now < nextRefusalTime_) return;
    nextRefusalTime_ = now + kRefusedSpacing;
    playSound(refusedSound);
}

bool ScopeGun::Shoot() {
    if (reloading_ || clip_ <= 0) {
        refusePull();
        return false;
    }
    if (bolting_ || engine().time().time() < nextShotTime_) {
        shotKept_ = true;
        return false;
    }
    shotKept_ = false;
    nextShotTime_ = engine().time().time() + fireRate;
    playSound(fireSound);
    if (ParticleEmitter* flash = muzzleFlash.get()) flash->Play();
    const Bullet bullet = aimedBullet();
    startKick();
    deliver(bullet);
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
    bullet.hitEffect = hitEffect;
    // The cross-hair and the scope centre both sit in the middle of the view.
    if (Camera* camera = Camera::main(engine())) {
        const Ray ray = camera->viewportPointToRay({0.5f, 0.5f}, 1.0f);
        bullet.pointShoot = ray.origin;
        bullet.direction = ray.direction;
    } else {
        // Without a main camera the gun fires along its own forward.
        bullet.pointShoot = transform().position();
        bullet.direction = transform().forward();
    }
    return bullet;
}

int ScopeGun::damageAt(float distance) const {
    if (distance <= falloffRange || falloffRange <= 0.0f) return damage;
    const float beyond = std::min(1.0f, (distance - falloffRange) / falloffRange);
    const float share = 1.0f - (1.0f - falloffFloor) * beyond;
    return static_cast<int>(std::lround(static_cast<float>(damage) * share));
}

void ScopeGun::deliver(const Bullet& fired) {
    const auto hit =
        engine().service<engine::PhysicsWorld>().raycast(fired.pointShoot, fired.direction, fired.range);
    if (!hit || !hit->collider) return;
    Bullet bullet = fired;
    bullet.Damage = damageAt(glm::distance(fired.pointShoot, hit->point));
    HitReceiver* receiver = hit->collider->gameObject().getComponent<HitReceiver>();
    if (!receiver) {
        landMiss(*hit);
        return;
    }
    const bool head = receiver->headZone();
    if (ActionCamera* replay = ActionCamera::find(engine())) replay->trackShot(bullet.pointShoot, hit->point);
    receiver->OnHit(*hit, bullet);
    confirmHit(head);
}

void ScopeGun::landMiss(const RaycastHit& hit) {
    if (missEffect) HitReceiver::spawnEffect(engine(), missEffect, hit, impactLifetime);
    // Unlike the miss effect, the hole gets no timed removal.
    if (holeEffect) HitReceiver::placeEffect(engine(), holeEffect, hit);
    playSound(missSound);
}

void ScopeGun::confirmHit(bool head) {
    playSound(head ? headShotSound : hitSound);
    headMarker_ = head;
    // Measured in unscaled time, so slowed game time doesn't stretch the marker; the shot timing
    // uses scaled time.
    markerUntil_ = engine().time().unscaledTime() + hitMarkerSeconds;
}

const std::string& ScopeGun::hitMarker() const {
    if (engine().time().unscaledTime() >= markerUntil_) return kNoMarker;
    return headMarker_ ? headShotMarkerSprite.str() : hitMarkerSprite.str();
}

void ScopeGun::startKick() {
    Camera* camera = Camera::main(engine());
    if (!camera || kickDegrees == 0.0f) return;
    holdView(camera->gameObject());
    kickStart_ = engine().time().time();
}

// The kick and the sway are turns of the view on top of where it rests, which is taken when the gun
// first moves that view and given back when both have died away.
void ScopeGun::holdView(GameObject& view) {
    if (heldView_.get() == &view) return;
    releaseView();
    heldView_ = &view;
    viewRest_ = view.transform().localRotation;
}

float ScopeGun::kickAngle() const {
    if (!heldView_) return 0.0f;
    const float settle = std::max(kKickRise * 2.0f, std::min(kickSeconds, boltTime));
    const auto since = static_cast<float>(engine().time().time() - kickStart_);
    if (since >= settle) return 0.0f;
    if (since < kKickRise) return kickDegrees * since / kKickRise;
    const float back = (since - kKickRise) / (settle - kKickRise);
    return kickDegrees * (1.0f - back * back * (3.0f - 2.0f * back));
}

glm::vec2 ScopeGun::swayAngles() const {
    if (swayDegrees <= 0.0f || swayScale_ <= 0.0f) return glm::vec2(0.0f);
    const float t = static_cast<float>(engine().time().time());
    const auto wave = [&](std::size_t i) {
        return std::sin(glm::two_pi<float>() * kSwayHertz[i] * t + swayPhases_[i]);
    };
    const glm::vec2 unit{kDriftWeight * wave(0) + kPulseWeight * wave(1),
                         kDriftWeight * wave(2) + kPulseWeight * wave(3)};
    return unit * (kAxisShare * swayDegrees * swayScale_);
}

// Pitching up turns the view's forward towards +Y, a negative turn about +X here.
void ScopeGun::applyViewOffset() {
    const glm::vec2 sway = swayAngles();
    const bool swaying = swayScale_ > kSwayGone && swayDegrees > 0.0f;
    if (swaying)
        if (Camera* camera = Camera::main(engine())) holdView(camera->gameObject());
    GameObject* view = heldView_.get();
    if (!view) return;
    const float kick = kickAngle();
    if (!swaying && kick <= 0.0f && engine().time().time() > kickStart_) {
        releaseView();
        return;
    }
    view->transform().localRotation =
        viewRest_ * glm::angleAxis(glm::radians(sway.x), glm::vec3(0.0f, 1.0f, 0.0f)) *
        glm::angleAxis(glm::radians(-kick - sway.y), glm::vec3(1.0f, 0.0f, 0.0f));
}

void ScopeGun::releaseView() {
    if (GameObject* view = heldView_.get()) view->transform().localRotation = viewRest_;
    heldView_ = nullptr;
}

// A held breath lasts breathSeconds; once spent it must fill up again before it can be held. Only a
// scoped aim sways, so only then is there anything to hold it for.
void ScopeGun::updateBreath(float seconds) {
    holding_ = breathWanted_ && scoped_ && !breathSpent_;
    if (holding_) {
        breath_ -= seconds / breathSeconds;
        if (breath_ <= 0.0f) {
            breath_ = 0.0f;
            breathSpent_ = true;
            holding_ = false;
        }
    } else {
        breath_ = std::min(1.0f, breath_ + seconds / breathRefillSeconds);
        if (breathSpent_ && breath_ >= 1.0f) breathSpent_ = false;
    }
    const float wanted = scoped_ ? (holding_ ? heldSwayShare : 1.0f) : 0.0f;
    swayScale_ += (wanted - swayScale_) * (1.0f - std::exp(-seconds / swaySettleSeconds));
}

void ScopeGun::showBreath() {
    if (GameObject* meter = breathMeter.get(); meter && meter->activeSelf() != scoped_)
        meter->setActive(scoped_);
    if (Image* fill = breathFill.get()) {
        fill->fillAmount = breath_;
        fill->color = breathSpent_ ? spentBreathColor : breathColor;
    }
}

// The kept pull fires on the first frame the gun is ready, unless the game is held or the replay
// has the view.
void ScopeGun::onUpdate() {
    if (!shotKept_ || engine().time().timeScale() <= 0.0f || ActionCamera::anyPlaying(engine())) return;
    if (!bolting_ && !reloading_ && engine().time().time() >= nextShotTime_) Shoot();
}

void ScopeGun::onLateUpdate() {
    updateBreath(engine().time().deltaTime());
    showBreath();
    applyViewOffset();
}

void ScopeGun::letGo() {
    shotKept_ = false;
    breathWanted_ = false;
}

void ScopeGun::onDisable() {
    letGo();
    releaseView();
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

// From startBolt() to finishBolt() both Shoot() and Reload() refuse; the zoom button comes back at
// the end.
Task ScopeGun::boltSequence() {
    startBolt();
    co_await WaitSeconds{boltTime};
    finishBolt();
}

Task ScopeGun::reloadSequence() {
    reloading_ = true;
    shotKept_ = false;
    leaveScope();
    playSound(reloadSound);
    co_await WaitSeconds{reloadTime};
    clip_ = clipSize;
    reportAmmo();
    if (ScopeControls* scope = controls()) scope->DisableZoomingScopeImage();
    reloading_ = false;
    startBolt();
    co_await WaitSeconds{boltTime};
    finishBolt();
}

// Refuses when the clip is already full or another sequence is running.
bool ScopeGun::Reload() {
    if (reloading_ || bolting_ || clip_ >= clipSize) return false;
    startSequence(reloadSequence());
    return true;
}

// Keeps the last controls found to avoid a search on each call. The interface is no Component, so
// its owner is tracked separately, and once that is gone or inactive the scene is searched again.
// Null when there are none, which callers must check.
ScopeControls* ScopeGun::controls() {
    const Component* owner = controlsOwner_.get();
    if (owner && owner->gameObject().activeInHierarchy()) return controls_;
    const auto found = engine().findObjectsOfType<ScopeControls>();
    controls_ = found.empty() ? nullptr : found.front();
    controlsOwner_ = dynamic_cast<Component*>(controls_);
    return controls_;
}

// The stored value is a mute switch: 0, or no entry yet, means sound is on.
bool ScopeGun::soundOn() { return engine().prefs().getInt(soundSwitchKey, 0) == 0; }

void ScopeGun::playSound(const std::shared_ptr<AudioClip>& clip) {
    if (!clip || !soundOn()) return;
    AudioSource* source = gameObject().getComponent<AudioSource>();
    if (!source) source = gameObject().addComponent<AudioSource>();
    source->PlayOneShot(clip);
}

void ScopeGun::onGui() {
    // An open panel has the player's hand; a reticle there would only sit on its text.
    if (ActionCamera::anyPlaying(engine()) || !engine().service<ModalStack>().empty()) return;
    const std::string& marker = hitMarker();
    if (!marker.empty()) drawCentred(marker, hitMarkerSize * (headMarker_ ? kHeadMarkerScale : 1.0f));
    ScopeControls* scope = controls();
    if (scoped_ || !scope || !scope->crossHairAllowed()) return;
    drawCentred(crossHairSprite, crossHairSize);
}

void ScopeGun::drawCentred(const std::string& sprite, float size) {
    Gui& gui = engine().service<engine::Gui>();
    // Half the space left over on each axis: a 64 px sprite on a 1920 x 1080 screen starts at 928,
    // 508.
    const float x = (static_cast<float>(gui.screenWidth()) - size) * 0.5f;
    const float y = (static_cast<float>(gui.screenHeight()) - size) * 0.5f;
    gui.DrawTexture({x, y, size, size}, sprite);
}

}  // namespace engine
