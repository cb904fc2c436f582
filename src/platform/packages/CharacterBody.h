#pragma once

#include <glm/glm.hpp>
#include <string>
#include <string_view>

#include "platform/animation/PoseClip.h"

namespace engine {

// The proportions of one body shape and the rig layout they give: lengths in metres
// along the limbs, widths across them, all for a person standing on y = 0.
struct CharacterBody {
    float height = 1.0f;     // share of the grown man's lengths
    float shoulder = 0.30f;  // half the distance between the shoulder joints
    float hip = 0.11f;       // half the distance between the hip joints
    float chest = 0.44f;     // width of the torso
    float waist = 0.38f;     // width of the hips
    float limb = 1.0f;       // share of the man's arm and leg thickness
    float head = 1.0f;       // share of the man's head size
    bool torn = false;       // rags: dull clothes with skin showing through

    // "man", "woman", "boy", "girl" or "zombie"; false for any other name.
    static bool named(std::string_view name, CharacterBody& out);
    static std::string namesList();

    float legLength() const { return 0.45f * height; }
    float armLength() const { return 0.30f * height; }
    float torsoLength() const { return 0.32f * height; }
    float hipsHeight() const { return 0.98f * height; }
    float hipsTall() const { return 0.20f * height; }
    float depth() const { return chest * 0.55f; }
    float headSize() const { return 0.24f * head; }
    float upperArmThickness() const { return 0.13f * limb; }
    float lowerArmThickness() const { return 0.11f * limb; }
    float upperLegThickness() const { return 0.17f * limb; }
    float lowerLegThickness() const { return 0.14f * limb; }

    // Where the limb's joint sits in its parent's space.
    glm::vec3 jointOf(PoseClip::Limb limb) const;
};

}  // namespace engine
