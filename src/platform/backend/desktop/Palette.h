#pragma once

#include <glm/glm.hpp>

namespace engine {

// The colours the drawn widgets share with the pictures of ui/ (amber controls, dark rims).
struct Palette {
    static constexpr glm::vec4 kAccent{0.96f, 0.74f, 0.22f, 1.0f};
    static constexpr glm::vec4 kOutline{0.06f, 0.07f, 0.09f, 1.0f};
};

}  // namespace engine
