#pragma once

#include <array>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/packages/CharacterAccessory.h"
#include "platform/packages/CharacterBody.h"
#include "platform/packages/CharacterPart.h"
#include "platform/render/MeshData.h"

namespace engine {

// Describes a person and, when created, dresses the character rig below it: places the limbs for
// the body shape, builds rounded parts (skin, hair, face, clothes, accessories) into one mesh
// skinned to the limbs the animator moves, and fits each limb's box collider to its limb part.
// List it before the root's Animator, which keeps the hips' rest position as it finds it.
class CharacterLook : public Component {
    SNIPER_COMPONENT(CharacterLook)

public:
    std::string body = "man";  // man, woman, boy, girl, zombie
    float size = 1.0f;         // share of the body shape's height
    glm::vec4 skin{0.87f, 0.68f, 0.52f, 1.0f};
    std::string hair = "short";  // short, long, bald, cap (hidden under a cap)
    glm::vec4 hairColor{0.15f, 0.1f, 0.07f, 1.0f};
    glm::vec4 eyeColor{0.08f, 0.08f, 0.1f, 1.0f};
    std::string top = "shirt";  // shirt, jacket (over the shirt), suit (jacket, shirt and tie)
    glm::vec4 shirtColor{0.9f, 0.9f, 0.9f, 1.0f};
    glm::vec4 jacketColor{0.15f, 0.15f, 0.18f, 1.0f};
    glm::vec4 tieColor{0.6f, 0.1f, 0.1f, 1.0f};
    std::string bottom = "jeans";  // jeans, trousers, skirt
    glm::vec4 bottomColor{0.2f, 0.3f, 0.62f, 1.0f};
    glm::vec4 shoesColor{0.1f, 0.08f, 0.06f, 1.0f};
    std::vector<CharacterAccessory> accessories;

    void reflect(FieldVisitor& v) override;
    void onCreated() override;

    bool wears(const std::string& kind) const;
    // The parts the person was built from, in the spaces of their limbs.
    const std::vector<CharacterPart>& parts() const { return parts_; }

private:
    void refuseMismatches(FieldVisitor& v) const;
    void dress(const std::array<GameObject*, PoseClip::LimbCount>& limbs, const CharacterBody& shape);
    // Every part placed on its limb, as one mesh.
    MeshData skinned(MeshData::Detail detail) const;

    std::vector<CharacterPart> parts_;
};

}  // namespace engine
