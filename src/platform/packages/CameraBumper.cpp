/*
 * Shortens the line from a followed target to its camera when a collider stands in the way.
 * UpdatePosition sweeps a sphere along that line, skips ignored objects and the camera's own, and
 * keeps the permitted distance in reach_ between calls. An obstacle shortens the distance at once,
 * while a cleared way lengthens it by a fraction per call.
 */
#include "platform/packages/CameraBumper.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

namespace {
constexpr float kNoLength = 1e-4f;

bool isWithin(const GameObject* object, const GameObject& root) {
    for (; object; object = object->parent())
        if (object == &root) return true;
    return false;
}
}  // namespace

void CameraBumper::Ignore(GameObject* object) {
    if (object && !ignores(*object)) ignore.emplace_back(object);
}

void CameraBumper::Unignore(GameObject* object) {
    // Also drops entries whose object is gone. An object that stands below another listed one
    // stays ignored.
    std::erase_if(ignore, [object](const Ref<GameObject>& kept) { return !kept || kept.get() == object; });
}

bool CameraBumper::ignores(const GameObject& object) const {
    return std::any_of(ignore.begin(), ignore.end(),
                       [&object](const Ref<GameObject>& kept) { return kept && isWithin(&object, *kept); });
}

glm::vec3 CameraBumper::UpdatePosition(const PhysicsWorld& physics, const Transform& target,
                                       const Transform& camera, const glm::vec3& wanted, float fraction) {
    const glm::vec3 from = target.position();
    const glm::vec3 path = wanted - from;
    const float full = glm::length(path);
    // Target and camera position coincide, so dividing by the length would give no usable
    // direction.
    if (!(full > kNoLength)) {
        reach_ = -1.0f;
        return wanted;
    }
    const glm::vec3 direction = path / full;
    const GameObject& lens = camera.gameObject();
    const auto hit =
        physics.sphereCast(from, radius, direction, full, [this, &lens](const Collider& collider) {
            const GameObject& object = collider.gameObject();
            return !ignores(object) && !isWithin(&object, lens);
        });
    const float clear = hit ? hit->distance : full;
    const float eased = reach_ + (full - reach_) * std::clamp(fraction, 0.0f, 1.0f);
    // With full 5, a hit at 2 sets reach_ to 2; once clear, a fraction of 0.5 allows 3.5, then
    // 4.25.
    const float allowed = reach_ < 0.0f ? clear : std::min(clear, eased);
    reach_ = allowed < full - kNoLength ? allowed : -1.0f;
    return reach_ < 0.0f ? wanted : from + direction * allowed;
}

void CameraBumper::reflect(FieldVisitor& v) {
    field(v, "radius", radius, above(0.0).atMost(10.0));
    field(v, "ignore", ignore, within(0, 64));
}

}  // namespace engine
