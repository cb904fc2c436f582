#pragma once

#include <array>
#include <glm/glm.hpp>

#include "platform/animation/PoseClip.h"
#include "platform/core/Ref.h"

namespace engine {

class GameObject;

// The parts of the character rig found by name below an animated object, once,
// and the rest position of its hips, so poses can be written onto the limbs.
class RigBinding {
public:
    void bind(GameObject& root);
    // Limb rotations relative to rest, and the hips moved by the body offset.
    void apply(const PoseClip::Pose& pose) const;

private:
    std::array<Ref<GameObject>, PoseClip::LimbCount> limbs_;
    glm::vec3 hipsRest_{0.0f};
};

}  // namespace engine
