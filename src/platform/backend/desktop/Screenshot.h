#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Saves the frame just drawn (the back buffer) as a PNG file.
class Screenshot {
public:
    // Opaque RGBA rows from the top of the picture.
    static std::vector<std::uint8_t> read(const glm::ivec2& size);
    // Why the file could not be written, or nothing once it is.
    static std::optional<std::string> save(const std::string& file, const glm::ivec2& size);
};

}  // namespace engine
