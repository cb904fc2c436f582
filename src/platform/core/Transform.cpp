/*
 * Derives world placement from the local fields by walking up the parent chain, and turns world
 * values given to the setters back into local ones through the parent's inverse. Nothing is
 * cached, so a world read costs more the deeper the object sits. Possible moves are reported to a
 * watcher once, until it acknowledges.
 */
#include "platform/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/core/GameObject.h"

namespace engine {

const Transform* Transform::parentTransform() const {
    const GameObject* parent = owner_.parent();
    return parent ? &parent->transform() : nullptr;
}

glm::mat4 Transform::localMatrix() const {
    // Acts on a point from right to left: scale, then rotation, then translation.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition);
    m *= glm::mat4_cast(localRotation);
    return glm::scale(m, localScale);
}

glm::mat4 Transform::worldMatrix() const {
    const Transform* parent = parentTransform();
    return parent ? parent->worldMatrix() * localMatrix() : localMatrix();
}

glm::vec3 Transform::position() const {
    const Transform* parent = parentTransform();
    return parent ? glm::vec3(parent->worldMatrix() * glm::vec4(localPosition, 1.0f)) : localPosition;
}

glm::quat Transform::rotation() const {
    const Transform* parent = parentTransform();
    return parent ? parent->rotation() * localRotation : localRotation;
}

void Transform::markMoved() {
    if (watcher_ && !reported_) {
        reported_ = true;
        watcher_->moved(*this);
    }
    // Children are visited even if this transform has no watcher or has already reported, since
    // each keeps its own flag.
    for (GameObject* child : owner_.children()) child->transform_.markMoved();
}

void Transform::setWatcher(Watcher* watcher) {
    watcher_ = watcher;
    // Lets the next move reach a new watcher even if the old one never acknowledged.
    reported_ = false;
}

void Transform::setPosition(const glm::vec3& world) {
    markMoved();
    const Transform* parent = parentTransform();
    // Needs a parent matrix that can be inverted, so no zero scale above. Under an unrotated root
    // at (1,0,0) with scale 2, world (5,0,0) becomes local (2,0,0).
    localPosition = parent ? glm::vec3(glm::inverse(parent->worldMatrix()) * glm::vec4(world, 1.0f)) : world;
}

void Transform::setRotation(const glm::quat& world) {
    markMoved();
    const Transform* parent = parentTransform();
    localRotation = parent ? glm::inverse(parent->rotation()) * world : world;
}

glm::vec3 Transform::localEulerAngles() const { return glm::degrees(glm::eulerAngles(localRotation)); }

void Transform::setLocalEulerAngles(const glm::vec3& degrees) {
    markMoved();
    localRotation = glm::quat(glm::radians(degrees));
}

// Forward is +Z, as the scene files are authored.
glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0.0f, 0.0f, 1.0f); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1.0f, 0.0f, 0.0f); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0.0f, 1.0f, 0.0f); }

void Transform::lookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp) {
    glm::vec3 direction = worldTarget - position();
    // A target at this very position gives no direction to normalize, so the rotation stays as it
    // is.
    if (glm::length(direction) < 1e-6f) return;
    // The left-handed form turns +Z towards the target, in line with forward.
    setRotation(glm::quatLookAtLH(glm::normalize(direction), worldUp));
}

}  // namespace engine
