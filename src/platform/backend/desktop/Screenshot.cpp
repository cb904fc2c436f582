#include "platform/backend/desktop/Screenshot.h"

#include <cstring>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

#include "platform/backend/desktop/GlApi.h"

namespace engine {

std::vector<std::uint8_t> Screenshot::read(const glm::ivec2& size) {
    const auto row = static_cast<std::size_t>(size.x) * 4;
    std::vector<std::uint8_t> pixels(row * static_cast<std::size_t>(size.y));
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows start at the bottom; image files start at the top.
    std::vector<std::uint8_t> flipped(pixels.size());
    for (int y = 0; y < size.y; ++y)
        std::memcpy(&flipped[static_cast<std::size_t>(y) * row],
                    &pixels[static_cast<std::size_t>(size.y - 1 - y) * row], row);
    // Blending leaves partial alpha in the buffer; the picture on screen is
    // opaque.
    for (std::size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
    return flipped;
}

bool Screenshot::save(const std::string& file, const glm::ivec2& size) {
    if (size.x <= 0 || size.y <= 0) return false;
    const std::vector<std::uint8_t> pixels = read(size);
    return stbi_write_png(file.c_str(), size.x, size.y, 4, pixels.data(), size.x * 4) != 0;
}

}  // namespace engine
