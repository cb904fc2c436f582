/*
 * Turns a body name into a set of proportions, and proportions into the joint positions of a rig.
 * named() copies a row of the table, which the caller may still rescale before asking jointOf()
 * for offsets. Those offsets are relative to the parent limb, so moving one joint carries the
 * limbs below it along.
 */
#include "platform/packages/CharacterBody.h"

#include <array>
#include <utility>

namespace engine {

namespace {

// Arm boxes stay clear of the torso and leg boxes of each other, so every zone keeps its face.
const std::array<std::pair<std::string_view, CharacterBody>, 5> kBodies = {{
    {"man", {1.00f, 0.30f, 0.110f, 0.44f, 0.38f, 1.00f, 1.00f, false}},
    {"woman", {0.95f, 0.27f, 0.115f, 0.38f, 0.40f, 0.85f, 0.95f, false}},
    {"boy", {0.74f, 0.22f, 0.085f, 0.32f, 0.28f, 0.75f, 0.92f, false}},
    {"girl", {0.72f, 0.21f, 0.085f, 0.30f, 0.29f, 0.72f, 0.90f, false}},
    {"zombie", {0.98f, 0.30f, 0.110f, 0.42f, 0.36f, 0.90f, 1.00f, true}},
}};

}  // namespace

bool CharacterBody::named(std::string_view name, CharacterBody& out) {
    for (const auto& [known, body] : kBodies)
        if (known == name) {
            out = body;
            return true;
        }
    // An unknown name leaves `out` as it was.
    return false;
}

glm::vec3 CharacterBody::jointOf(PoseClip::Limb part) const {
    switch (part) {
        case PoseClip::Hips:
            return {0.0f, hipsHeight(), 0.0f};
        case PoseClip::Torso:
            // The hips joint is the middle of the pelvis, so half its height reaches the top,
            // where the torso begins.
            return {0.0f, hipsTall() * 0.5f, 0.0f};
        case PoseClip::Head:
            return {0.0f, torsoLength(), 0.0f};
        case PoseClip::UpperArmL:
            return {-shoulder, 0.22f * height, 0.0f};
        case PoseClip::UpperArmR:
            return {shoulder, 0.22f * height, 0.0f};
        case PoseClip::LowerArmL:
        case PoseClip::LowerArmR:
            return {0.0f, -armLength(), 0.0f};
        case PoseClip::UpperLegL:
            // The leg offsets add up to the ground: 0.98 - 0.08 - 0.45 - 0.45 = 0, times height,
            // so every size stands on y = 0.
            return {-hip, -0.08f * height, 0.0f};
        case PoseClip::UpperLegR:
            return {hip, -0.08f * height, 0.0f};
        case PoseClip::LowerLegL:
        case PoseClip::LowerLegR:
            return {0.0f, -legLength(), 0.0f};
        case PoseClip::LimbCount:
            break;
    }
    return glm::vec3(0.0f);
}

std::string CharacterBody::namesList() {
    std::string list;
    for (const auto& [known, body] : kBodies) list += (list.empty() ? "" : ", ") + std::string(known);
    return list;
}

}  // namespace engine
