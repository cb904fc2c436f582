#include "platform/core/Transform.h"

#include <cstring>
#include <glm/gtx/quaternion.hpp>

#include "platform/core/GameObject.h"

namespace engine {

const Transform* Transform::parentTransform() const {
    const GameObject* parent = owner_.parent();
    return parent ? &parent->transform() : nullptr;
}

namespace {

// Each engine, and so each transform, lives on one thread.
thread_local std::uint64_t lastRevision = 0;

glm::mat3 basisOf(const glm::quat& rotation, const glm::vec3& scale) {
    glm::mat3 basis = glm::mat3_cast(rotation);
    for (int axis = 0; axis < 3; ++axis) basis[axis] *= scale[axis];
    return basis;
}

// Bit for bit, so a value written back unchanged keeps the cache and any other write does not.
template <typename T>
bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

// Translation times rotation times scale, written out: the products with the identity parts are exact,
// so this equals multiplying the three matrices.
glm::mat4 Transform::localMatrix() const {
    const glm::mat3 basis = basisOf(localRotation, localScale);
    glm::mat4 m(1.0f);
    for (int axis = 0; axis < 3; ++axis) m[axis] = glm::vec4(basis[axis], 0.0f);
    m[3] = glm::vec4(localPosition, 1.0f);
    return m;
}

bool Transform::builtFromCurrentInputs(const Transform* parent) const {
    return world_.revision != 0 && world_.parent == parent &&
           (!parent || parent->world_.revision == world_.parentRevision) &&
           sameBits(world_.localPosition, localPosition) && sameBits(world_.localRotation, localRotation) &&
           sameBits(world_.localScale, localScale);
}

// A move reported anywhere above marks this one too, so a clean transform only looks at itself and at
// whether its parent was rebuilt since. A marked one brings the chain above up to date first, and is
// rebuilt only if that or its own fields changed what it is built from.
const Transform::World& Transform::world() const {
    const Transform* parent = parentTransform();
    if (!world_.stale && builtFromCurrentInputs(parent)) return world_;
    if (parent) parent->world();
    world_.stale = false;
    if (!builtFromCurrentInputs(parent)) rebuild(parent);
    return world_;
}

// The parent's world matrix times the local one, whose bottom row is 0 0 0 1: the terms the full product
// would add are exact zeros, so the sums are the same.
void Transform::placeIn(const glm::mat4& parent) const {
    glm::mat4& m = world_.placement.matrix;
    for (int c = 0; c < 3; ++c) {
        const glm::vec3& axis = world_.basis[c];
        m[c] = parent[0] * axis.x + parent[1] * axis.y + parent[2] * axis.z;
    }
    m[3] =
        parent[0] * localPosition.x + parent[1] * localPosition.y + parent[2] * localPosition.z + parent[3];
}

// The same expressions as reading each value through the chain, so cached values equal uncached ones.
// The local basis is kept while the rotation and scale it comes from are: most rebuilds follow a parent.
void Transform::rebuild(const Transform* parent) const {
    if (world_.revision == 0 || !sameBits(world_.localRotation, localRotation) ||
        !sameBits(world_.localScale, localScale)) {
        world_.basis = basisOf(localRotation, localScale);
        world_.localRotation = localRotation;
        world_.localScale = localScale;
    }
    world_.localPosition = localPosition;
    world_.parent = parent;
    Placement& placed = world_.placement;
    if (parent) {
        const World& above = parent->world_;
        world_.parentRevision = above.revision;
        placeIn(above.placement.matrix);
        // Summed in another order than the matrix's last column, as reading it through the chain does.
        placed.position = glm::vec3(above.placement.matrix * glm::vec4(localPosition, 1.0f));
        placed.rotation = above.placement.rotation * localRotation;
    } else {
        world_.parentRevision = 0;
        placed.matrix = localMatrix();
        placed.position = localPosition;
        placed.rotation = localRotation;
    }
    world_.revision = ++lastRevision;
}

glm::mat4 Transform::worldMatrix() const { return world().placement.matrix; }
const Transform::Placement& Transform::worldPlacement() const { return world().placement; }
glm::vec3 Transform::position() const { return world().placement.position; }
glm::quat Transform::rotation() const { return world().placement.rotation; }

void Transform::markMoved() {
    world_.stale = true;
    if (watcher_ && !reported_) {
        reported_ = true;
        watcher_->moved(*this);
    }
    for (GameObject* child : owner_.children()) child->transform_.markMoved();
}

void Transform::setWatcher(Watcher* watcher, std::uint32_t tag) {
    watcher_ = watcher;
    watchTag_ = tag;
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
