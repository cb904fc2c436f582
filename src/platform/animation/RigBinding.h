#pragma once

#include <glm/glm.hpp>
#include <map>
#include <string>

#include "platform/animation/PoseClip.h"
#include "platform/core/Ref.h"

namespace engine {

class GameObject;

// The parts of the character rig found by name below an animated object, and
// the rest position of its hips, so poses can be written onto the limbs.
class RigBinding {
public:
    void bind(GameObject& root);
    // Limb rotations relative to rest, and the hips moved by the body offset.
    void apply(const PoseClip::Pose& pose) const;

private:
    std::map<std::string, Ref<GameObject>> limbs_;
    glm::vec3 hipsRest_{0.0f};
};

}  // namespace engine
