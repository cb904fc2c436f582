#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Fields.h"

namespace engine {

class GameObject;
class PhysicsWorld;
class Transform;

// Keeps a following camera in front of whatever stands between it and its target: a sphere the size of the
// lens is swept from the target to where the camera wants to be, and the camera stops where it first
// touches. Objects on the ignore list, and everything below them, never block it.
struct CameraBumper {
    // Half the width kept clear around the lens, metres.
    float radius = 0.2f;
    std::vector<Ref<GameObject>> ignore;

    void Ignore(GameObject* object);
    void Unignore(GameObject* object);
    bool ignores(const GameObject& object) const;

    // Where the camera should head for this frame: `wanted` when the way from the target is clear, else the
    // sphere's centre where it meets the obstacle. Once clear again the reach grows back by `fraction` of
    // what is left each frame, so an obstacle passing behind the target does not make the view jump.
    glm::vec3 UpdatePosition(const PhysicsWorld& physics, const Transform& target, const Transform& camera,
                             const glm::vec3& wanted, float fraction);

    void reflect(FieldVisitor& v);

private:
    // The distance from the target the camera was last allowed, negative while nothing held it back.
    float reach_ = -1.0f;
};

}  // namespace engine
