#include "platform/backend/desktop/Screenshot.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

#include "platform/backend/desktop/GlApi.h"

namespace engine {

namespace {

// The encoder does not check its own writes, so the file is written here where a short write shows; a
// partial file is removed rather than left to pass for a picture.
std::optional<std::string> writeFile(const std::string& file, const std::vector<unsigned char>& bytes) {
    errno = 0;
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) return std::strerror(errno);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    const int writeError = errno;
    const bool closed = std::fclose(out) == 0;
    if (written && closed) return std::nullopt;
    const int reason = written ? errno : writeError;
    std::remove(file.c_str());
    return std::strerror(reason);
}

void append(void* context, void* data, int length) {
    auto& png = *static_cast<std::vector<unsigned char>*>(context);
    const auto* bytes = static_cast<const unsigned char*>(data);
    png.insert(png.end(), bytes, bytes + length);
}

}  // namespace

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

std::optional<std::string> Screenshot::save(const std::string& file, const glm::ivec2& size) {
    if (size.x <= 0 || size.y <= 0) return "the window has no drawable area";
    const std::vector<std::uint8_t> pixels = read(size);
    std::vector<unsigned char> png;
    if (stbi_write_png_to_func(append, &png, size.x, size.y, 4, pixels.data(), size.x * 4) == 0)
        return "the picture could not be encoded";
    return writeFile(file, png);
}

}  // namespace engine
