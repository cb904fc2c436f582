#include "app/PlayerBot.h"

#include <algorithm>
#include <cmath>

#include "combat/DamageManager.h"
#include "platform/core/Engine.h"
#include "platform/packages/ScopeGun.h"
#include "platform/packages/ShooterInput.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/ui/Gui.h"
#include "platform/ui/InputRouter.h"
#include "platform/ui/KeyBindings.h"

namespace {

// Half the chest's width: how wide a target looks decides scope, zoom and trigger.
constexpr float kChestHalfWidth = 0.18f;
// Unscoped, a chest this many pixels wide is big enough to shoot at.
constexpr float kUnscopedShotRadius = 9.0f;
// Scoped, zoom in until the chest looks this wide.
constexpr float kWantedRadius = 14.0f;
// Fire once the cross-hair is this share of the chest's half width from its middle.
constexpr float kTrigger = 0.45f;
// Open the scope once the target is this close to the middle, in degrees.
constexpr float kScopeDegrees = 3.0f;
// With nothing in sight this long, the scope comes off to see more.
constexpr double kLostSeconds = 0.6;
// Looking around for targets is slower than snapping onto one.
constexpr float kSearchShare = 0.3f;
// A hand corrects most, not all, of what it sees in one movement.
constexpr float kGain = 0.8f;

bool opponent(const engine::GameObject& object) {
    return object.tag() == "Enemy" || object.tag() == "Zombie";
}

// Searches depth first below node, not node itself, and returns the first match, or null when
// there is none.
engine::GameObject* findChild(engine::GameObject& node, const std::string& name) {
    for (engine::GameObject* child : node.children()) {
        if (child->name() == name) return child;
        if (engine::GameObject* found = findChild(*child, name)) return found;
    }
    return nullptr;
}

// Climbs from the object through its parents. An object counts as within itself, and a null object
// gives false.
bool within(const engine::GameObject* object, const engine::GameObject& root) {
    for (; object; object = object->parent())
        if (object == &root) return true;
    return false;
}

bool carries(const engine::GameObject& rig, const engine::GameObject& object) { return within(&object, rig); }

// The middle of what is drawn for a limb: its collider's box, else its pivot.
glm::vec3 middleOf(const engine::GameObject& limb) {
    const engine::Collider* collider = limb.getComponent<engine::Collider>();
    const glm::vec3 local = collider ? collider->center : glm::vec3(0.0f);
    // The 1 as fourth component makes the matrix apply its translation too, which a point needs.
    return glm::vec3(limb.transform().worldMatrix() * glm::vec4(local, 1.0f));
}

}  // namespace

PlayerBot::PlayerBot(engine::Engine& engine, Limits limits)
    : engine_(engine), limits_(limits), previousPoll_(engine.hooks().pollInput) {
    // The lambda holds this, so the bot must stay at its address while the hook is in place. The
    // earlier hook is kept in previousPoll_ so that poll can still run it.
    engine_.hooks().pollInput = [this] { poll(); };
}

// Puts back what the constructor found, so hooks wrapped around each other have to be undone in
// reverse order. The engine must still be alive here.
PlayerBot::~PlayerBot() { engine_.hooks().pollInput = previousPoll_; }

glm::vec2 PlayerBot::screen() const {
    return {static_cast<float>(engine_.service<engine::Gui>().screenWidth()),
            static_cast<float>(engine_.service<engine::Gui>().screenHeight())};
}

void PlayerBot::poll() {
    if (previousPoll_) previousPoll_();
    const double now = engine_.time().unscaledTime();
    // A negative lastPoll_ means there was no earlier poll. Zero seconds then makes turnBy send
    // nothing, instead of allowing a turn for the whole time since the start.
    const float seconds = lastPoll_ < 0.0 ? 0.0f : static_cast<float>(now - lastPoll_);
    lastPoll_ = now;
    // A set value means a button is still down, and the bool tells which one. This comes before
    // the checks in play, so the release goes out even if the game was paused in between.
    if (releaseNext_) {
        engine_.service<engine::InputRouter>().mouseButton(
            *releaseNext_ ? engine::MouseButton::Right : engine::MouseButton::Left, false,
            engine_.service<engine::InputRouter>().cursor());
        releaseNext_.reset();
        // Nothing else is sent in this poll; aiming resumes with the next one.
        return;
    }
    play(now, seconds);
}

void PlayerBot::play(double now, float seconds) {
    const auto rigs = engine_.findObjectsOfType<engine::ShooterInput>();
    const auto rig = std::find_if(rigs.begin(), rigs.end(), [](auto* r) { return r->isActiveAndEnabled(); });
    engine::Camera* camera = engine::Camera::main(engine_);
    // A paused game, a result screen or another camera's view: nothing to aim.
    if (rig == rigs.end() || !camera || !carries((*rig)->gameObject(), camera->gameObject()) ||
        engine_.time().timeScale() <= 0.0f || !engine_.service<engine::InputRouter>().captured()) {
        holdBreath(false, now);
        return;
    }
    const std::vector<Sighting> sightings = look(*camera);
    remember(sightings, now);
    engine::ScopeGun* gun = (*rig)->gun.get();
    const Sighting* target = choose(sightings, now);
    if (!target || !gun) return search(**rig, gun, now, seconds);
    lostSince_ = -1.0;
    engage(*target, **rig, *gun, now, seconds);
}

std::vector<PlayerBot::Sighting> PlayerBot::look(const engine::Camera& camera) const {
    std::vector<Sighting> found;
    for (DamageManager* body : engine_.findObjectsOfType<DamageManager>()) {
        engine::GameObject& object = body->gameObject();
        if (body->hp <= 0 || !opponent(object)) continue;
        if (auto sighting = project(camera, object)) found.push_back(*sighting);
    }
    return found;
}

std::optional<glm::vec2> PlayerBot::onScreen(const engine::Camera& camera, const glm::vec3& point,
                                             const glm::vec2& size) {
    const engine::Transform& eye = camera.transform();
    const glm::vec3 local = point - eye.position();
    const float depth = glm::dot(local, eye.forward());
    // Drops points behind the eye or nearer than the near plane; with a positive nearClip the
    // divisions below then have a positive depth.
    if (depth <= camera.nearClip) return std::nullopt;
    // The field of view is the vertical angle, so only the sideways part is also divided by the
    // aspect ratio.
    const float tanHalf = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    const glm::vec2 ndc{glm::dot(local, eye.right()) / (depth * tanHalf * size.x / size.y),
                        glm::dot(local, eye.up()) / (depth * tanHalf)};
    if (std::abs(ndc.x) > 1.0f || std::abs(ndc.y) > 1.0f) return std::nullopt;
    // Pixel rows count downwards, hence the flipped y. With a 90 degree view 900 pixels high, a
    // point 10 ahead and 5 up has ndc.y 0.5 and lands on row 225.
    return glm::vec2{(ndc.x + 1.0f) * 0.5f * size.x, (1.0f - ndc.y) * 0.5f * size.y};
}

std::optional<PlayerBot::Sighting> PlayerBot::project(const engine::Camera& camera,
                                                      engine::GameObject& body) const {
    engine::GameObject* chest = findChild(body, "Torso");
    const glm::vec3 point = middleOf(chest ? *chest : body);
    const auto at = onScreen(camera, point, screen());
    // The cheap projection comes first, so a ray is cast only for bodies whose chest is inside the
    // window.
    if (!at || !inSight(camera, body, point)) return std::nullopt;
    const float depth = glm::dot(point - camera.transform().position(), camera.transform().forward());
    const float tanHalf = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    // Half the chest's width in pixels. With a 60 degree view, 720 pixels high, at depth 50 it is
    // 0.18 / (50 * 0.577) * 360, about 2.2 pixels, well below kUnscopedShotRadius.
    const float radius = kChestHalfWidth / (depth * tanHalf) * screen().y * 0.5f;
    return Sighting{&body, *at, radius};
}

// Seen means nothing else stands between the eye and the chest.
bool PlayerBot::inSight(const engine::Camera& camera, const engine::GameObject& body,
                        const glm::vec3& point) const {
    const glm::vec3 from = camera.transform().position();
    const glm::vec3 towards = point - from;
    // The ray below runs one unit further than this, so a collider lying a little behind the point
    // can still be hit. A ray that hits nothing counts as not in sight.
    const float distance = glm::length(towards);
    const auto hit =
        engine_.service<engine::PhysicsWorld>().raycast(from, towards / distance, distance + 1.0f);
    return hit && hit->collider && within(&hit->collider->gameObject(), body);
}

void PlayerBot::remember(const std::vector<Sighting>& sightings, double now) {
    // Leaving sight for a single poll removes the entry, so a body that comes back has to be
    // noticed anew. Bodies still in sight keep their first time.
    std::erase_if(seen_, [&](const Seen& seen) {
        return std::none_of(sightings.begin(), sightings.end(),
                            [&](const Sighting& s) { return s.body.get() == seen.body.get(); });
    });
    for (const Sighting& sighting : sightings)
        if (std::none_of(seen_.begin(), seen_.end(),
                         [&](const Seen& s) { return s.body.get() == sighting.body.get(); }))
            seen_.push_back({sighting.body, now});
}

// Stay on the target in hand; otherwise take the one nearest the middle that
// has been in sight long enough to be noticed.
const PlayerBot::Sighting* PlayerBot::choose(const std::vector<Sighting>& sightings, double now) {
    // The target in hand skips the reaction time, which it has already served.
    for (const Sighting& sighting : sightings)
        if (target_ && sighting.body.get() == target_.get()) return &sighting;
    const glm::vec2 middle = screen() * 0.5f;
    const Sighting* best = nullptr;
    for (const Sighting& sighting : sightings) {
        const auto seen = std::find_if(seen_.begin(), seen_.end(),
                                       [&](const Seen& s) { return s.body.get() == sighting.body.get(); });
        // With a reaction time of 0.25, a body first seen at 10.0 can be chosen from 10.25 on.
        if (seen == seen_.end() || now - seen->since < limits_.reactionSeconds) continue;
        if (!best || glm::length(sighting.at - middle) < glm::length(best->at - middle)) best = &sighting;
    }
    // Also clears a target that is no longer among the sightings when nothing can replace it.
    target_ = best ? best->body : engine::Ref<engine::GameObject>();
    return best;
}

void PlayerBot::engage(const Sighting& target, engine::ShooterInput& rig, engine::ScopeGun& gun, double now,
                       float seconds) {
    engine::Camera& camera = *engine::Camera::main(engine_);
    const glm::vec2 middle = screen() * 0.5f;
    const float off = glm::length(target.at - middle);
    const glm::vec2 counts = countsToward(target.at, camera, rig, screen());
    turnBy(counts * kGain, seconds);
    const bool ready = !gun.bolting() && !gun.reloading();
    const float degreesOff = glm::length(counts) * rig.degreesPerCount();
    // Not while the bolt is worked: the kick moves the view anyway, and the breath is better kept.
    holdBreath(
        ready && gun.scoped() && gun.swayDegrees > 0.0f && !gun.breathSpent() && degreesOff < kScopeDegrees,
        now);
    if (!gun.scoped() && target.radius < kUnscopedShotRadius) {
        if (ready && degreesOff < kScopeDegrees) click(true, now);
        return;
    }
    if (gun.scoped() && target.radius < kWantedRadius && gun.zoomLevel() < gun.highestZoomLevel() &&
        now - lastNotch_ >= limits_.secondsBetweenNotches) {
        engine_.service<engine::InputRouter>().wheel(1.0f);
        lastNotch_ = now;
    }
    if (ready && steady(gun, now) && off < target.radius * kTrigger) {
        click(false, now);
        holdBreath(false, now);
    }
}

// A still gun needs no breath held; a spent breath leaves nothing to wait for but the sway's passing.
bool PlayerBot::steady(const engine::ScopeGun& gun, double now) const {
    if (!gun.scoped() || gun.swayDegrees <= 0.0f || gun.breathSpent()) return true;
    return breathHeld_ && now - breathSince_ >= limits_.steadySeconds;
}

// The key the player bound, pressed and let go through the router like any key.
void PlayerBot::holdBreath(bool down, double now) {
    if (down == breathHeld_) return;
    breathHeld_ = down;
    breathSince_ = now;
    if (down) ++breaths_;
    const std::string& key =
        engine_.service<engine::KeyBindings>().input(engine::KeyBindings::Action::HoldBreath);
    engine_.service<engine::InputRouter>().key(key, down);
}

// Nothing to shoot at: take the scope off to see more, then pan across the
// look range until someone shows.
void PlayerBot::search(engine::ShooterInput& rig, engine::ScopeGun* gun, double now, float seconds) {
    target_ = {};
    holdBreath(false, now);
    if (lostSince_ < 0.0) lostSince_ = now;
    if (now - lostSince_ < kLostSeconds) return;
    if (gun && gun->scoped()) {
        if (!gun->reloading()) click(true, now);
        return;
    }
    if (std::abs(rig.yaw() - lastYaw_) < 1e-3f && seconds > 0.0f) sweep_ = -sweep_;
    lastYaw_ = rig.yaw();
    turnBy({sweep_ * limits_.countsPerSecond * kSearchShare * seconds, 0.0f}, seconds);
}

glm::vec2 PlayerBot::countsToward(const glm::vec2& at, const engine::Camera& camera,
                                  const engine::ShooterInput& rig, const glm::vec2& size) {
    // Undoes the projection in onScreen: pixels become a tangent, the tangent an angle, the angle
    // mouse counts. In a 90 degree view 900 pixels high, row 675 is 0.5 below the middle, or 26.6
    // degrees; at 0.1 degrees per count that is about 266 counts.
    const float tanHalf = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    const float aspect = size.x / size.y;
    const glm::vec2 ndc = (at - size * 0.5f) / (size * 0.5f);
    const glm::vec2 degrees{glm::degrees(std::atan(ndc.x * tanHalf * aspect)),
                            glm::degrees(std::atan(ndc.y * tanHalf))};
    return degrees / rig.degreesPerCount();
}

void PlayerBot::turnBy(const glm::vec2& counts, float seconds) {
    const float most = limits_.countsPerSecond * seconds;
    const float length = glm::length(counts);
    // Scaling both parts keeps the direction: with most at 10, counts of (30, 40) become (6, 8).
    // Truncating to whole counts goes towards zero, so the limit still holds; the dropped fraction
    // is not carried over.
    const glm::vec2 sent = glm::trunc(length > most ? counts * (most / length) : counts);
    if (sent == glm::vec2(0.0f)) return;
    // Records the speed really sent, after limiting and truncating.
    if (seconds > 0.0f) fastest_ = std::max(fastest_, glm::length(sent) / seconds);
    engine_.service<engine::InputRouter>().mouseMotion(sent, engine_.service<engine::InputRouter>().cursor());
}

void PlayerBot::click(bool right, double now) {
    // Left and right share one timer, so a scope click also delays the next shot.
    if (now - lastClick_ < limits_.secondsBetweenClicks) return;
    lastClick_ = now;
    engine_.service<engine::InputRouter>().mouseButton(
        right ? engine::MouseButton::Right : engine::MouseButton::Left, true,
        engine_.service<engine::InputRouter>().cursor());
    // Only the press is sent here; the next poll sends the release. For the left button this
    // stores false, which still counts as a set value.
    releaseNext_ = right;
    // Counts left presses sent, whether or not the gun fires.
    if (!right) ++shots_;
}
