#pragma once

#include <glm/glm.hpp>
#include <string>

#include "platform/animation/PoseClip.h"

namespace engine {

// One primitive hung on a limb: placement in the limb's space (rotation in Euler degrees).
// A `fitted` part is the limb itself; the limb's collider takes its bounds.
struct CharacterPart {
    PoseClip::Limb limb = PoseClip::Hips;
    std::string name;
    std::string mesh;
    glm::vec3 position{0.0f};
    glm::vec3 scale{1.0f};
    glm::vec3 rotation{0.0f};
    glm::vec4 color{1.0f};
    bool fitted = false;

    // Extent of the unrotated primitive (capsules and cylinders are two units tall).
    glm::vec3 extent() const {
        const bool tall = mesh == "capsule" || mesh == "cylinder";
        return {scale.x, tall ? scale.y * 2.0f : scale.y, scale.z};
    }
};

}  // namespace engine
