#pragma once

#include <glm/glm.hpp>
#include <string>

#include "platform/core/FieldVisitor.h"

namespace engine {

// One thing a person wears or carries, in its colour.
struct CharacterAccessory {
    std::string kind;  // cap, headphones, backpack, briefcase, bag, pistol or rifle
    glm::vec4 color{0.15f, 0.15f, 0.15f, 1.0f};

    void reflect(FieldVisitor& v);
    static bool known(const std::string& kind);
};

}  // namespace engine
