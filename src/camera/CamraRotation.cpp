/*
 * Circles a spare camera around a chosen object while the player's object is switched off.
 * RotateCam sets the starting place and the flags, onLateUpdate then turns the camera a little
 * each frame, and onDisable undoes the hiding. The player found in onStart is what RotateCam
 * hides.
 */
#include "camera/CamraRotation.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"

namespace {
constexpr float kDegreesPerSecond = 20.0f;
const glm::vec3 kUp{0.0f, 1.0f, 0.0f};
}  // namespace

void CamraRotation::RotateCam(engine::GameObject* shown) {
    if (!shown) return;
    Human = shown;
    // Only a player that was active is marked as hidden, so onDisable never switches on one that
    // was already off.
    if (player && player->activeSelf()) {
        player->setActive(false);
        playerHidden_ = true;
    }
    if (engine::Camera* camera = gameObject().getComponent<engine::Camera>()) camera->setEnabled(true);
    CanRotate_ = true;
    // Placed at once: an easing step taken with one frame's time would frame the object by the frame rate.
    const engine::Transform& object = shown->transform();
    const glm::vec3 facing = object.forward();
    // Only the heading is kept, so a tilted object does not tilt the path. Facing (1, 0, 0) gives
    // 90 degrees and puts the camera `distance` towards negative x.
    const float heading = std::atan2(facing.x, facing.z);
    const glm::vec3 centre = object.position();
    glm::vec3 place = centre - glm::vec3(std::sin(heading), 0.0f, std::cos(heading)) * distance;
    place.y = centre.y + height;
    transform().setPosition(place);
    transform().lookAt(centre);
}

void CamraRotation::reflect(engine::FieldVisitor& v) {
    using engine::field;
    field(v, "speedMod", speedMod, engine::within(-100.0, 100.0));
    field(v, "distance", distance, engine::kReach);
    field(v, "height", height, engine::kMetres);
    v.operation("RotateCam", &CamraRotation::RotateCam);
}

void CamraRotation::onStart() { player = engine().findWithTag("Player"); }

void CamraRotation::onLateUpdate() {
    if (!CanRotate_ || !Human) return;
    const glm::quat turn =
        glm::angleAxis(glm::radians(engine().time().deltaTime() * kDegreesPerSecond * speedMod), kUp);
    const glm::vec3 pivot = Human->transform().position();
    engine::Transform& lens = transform();
    // Offset and rotation take the same turn, which keeps the object at the same spot in the
    // picture.
    lens.setPosition(pivot + turn * (lens.position() - pivot));
    lens.setRotation(turn * lens.rotation());
}

void CamraRotation::onDisable() {
    if (!playerHidden_) return;
    playerHidden_ = false;
    if (player) player->setActive(true);
}
