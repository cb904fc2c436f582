/*
 * Declares a builder that takes a look and a body, has one list of parts as a member and returns
 * parts by value from build().
 */
#pragma once

#include <string>
#include <vector>

#include "platform/packages/CharacterBody.h"
#include "platform/packages/CharacterPart.h"

namespace engine {

class CharacterLook;

// Turns a look into the primitives of each limb; the same look always gives the same parts.
class CharacterParts {
public:
    CharacterParts(const CharacterLook& look, const CharacterBody& body);
    std::vector<CharacterPart> build();

private:
    void limbs();
    void head();
    void hair();
    void face();
    void top();
    void bottom();
    void rags();
    void accessory(const std::string& kind, const glm::vec4& color);
    void headwear(const std::string& kind, const glm::vec4& color);
    void carried(const std::string& kind, const glm::vec4& color);

    void add(PoseClip::Limb limb, std::string name, std::string mesh, glm::vec3 position, glm::vec3 scale,
             glm::vec4 color, glm::vec3 rotation = glm::vec3(0.0f));
    void addLimb(PoseClip::Limb limb, std::string name, float length, float thickness, glm::vec4 color);
    glm::vec4 cloth(const glm::vec4& color) const;
    glm::vec4 armCloth(bool upper) const;

    // Held by reference, so the look must stay alive for as long as this builder is used.
    const CharacterLook& look_;
    // Held by value, so the caller's body may change or go away after construction without
    // affecting this one.
    CharacterBody body_;
    std::vector<CharacterPart> parts_;
};

}  // namespace engine
