#pragma once

#include <array>
#include <cstddef>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <string_view>

namespace engine {

// The procedural clips of the character rig: for a time in seconds, the local
// rotation of each limb named in the rig ("Head", "Torso", "Hips", "UpperArm.L",
// "LowerArm.L", "UpperArm.R", "LowerArm.R", "UpperLeg.L", "LowerLeg.L",
// "UpperLeg.R", "LowerLeg.R") plus a body offset for falls and jumps.
class PoseClip {
public:
    // The limbs in the order a pose holds them.
    enum Limb : std::size_t {
        Head,
        Torso,
        Hips,
        UpperArmL,
        LowerArmL,
        UpperArmR,
        LowerArmR,
        UpperLegL,
        LowerLegL,
        UpperLegR,
        LowerLegR,
        LimbCount
    };
    // Rig part names by limb.
    static const std::array<std::string_view, LimbCount>& limbNames();

    struct Pose {
        std::array<glm::quat, LimbCount> limbs;
        glm::vec3 bodyOffset{0.0f};

        Pose() { limbs.fill(glm::quat(1.0f, 0.0f, 0.0f, 0.0f)); }
        // By rig part name; throws for a name that is no limb.
        const glm::quat& limb(std::string_view name) const;
    };

    // Known clips (names match regardless of letter case): idle, walk, run, attack, death1..death7, shoot,
    // take_aim, stand, jump.
    static bool exists(const std::string& clip);
    static float length(const std::string& clip);
    // Whether the clip repeats by nature (deaths, stand and jump play once).
    static bool loops(const std::string& clip);
    // Forward ground speed in metres per second the clip's steps carry (0 when standing).
    static float pace(const std::string& clip);
    static Pose sample(const std::string& clip, float seconds, bool loop);
    static Pose blend(const Pose& from, const Pose& to, float weight);
};

}  // namespace engine
