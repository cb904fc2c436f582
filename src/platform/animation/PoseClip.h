#pragma once

#include <glm/gtc/quaternion.hpp>
#include <map>
#include <string>

namespace engine {

// The procedural clips of the character rig: for a time in seconds, the local
// rotation of each limb named in the rig ("Head", "Torso", "Hips", "UpperArm.L",
// "LowerArm.L", "UpperArm.R", "LowerArm.R", "UpperLeg.L", "LowerLeg.L",
// "UpperLeg.R", "LowerLeg.R") plus a body offset for falls and jumps.
class PoseClip {
public:
    struct Pose {
        std::map<std::string, glm::quat> limbs;
        glm::vec3 bodyOffset{0.0f};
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
