#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {

// The surface textures (bricks, windows, asphalt, grass), the sky's cloud
// noise and the particles' puff, painted procedurally at start-up and kept on
// the GPU with mipmaps, repeating.
class TextureLibrary {
public:
    static constexpr int kSize = 128;

    TextureLibrary();
    ~TextureLibrary();
    TextureLibrary(const TextureLibrary&) = delete;
    TextureLibrary& operator=(const TextureLibrary&) = delete;

    // The GL texture of a kind; 0 for "none" and unknown kinds.
    unsigned get(const std::string& kind) const;

    // How rough the surface of a kind is, 0 mirror-like to 1 fully matte.
    static float roughness(const std::string& kind);

    // RGBA pixels, kSize x kSize, rows from the top; empty for unknown kinds.
    static std::vector<std::uint8_t> paint(const std::string& kind);

private:
    std::map<std::string, unsigned> textures_;
};

}  // namespace engine
