/*
 * Paints a fixed set of square textures from arithmetic alone, uploads each to OpenGL and hands
 * out the texture names by kind. Each painter maps a pixel position to a colour and draws its
 * randomness from one hash, varied by seed, so every run gives the same pixels. The constructor
 * walks the painter table, turns each entry into bytes and stores the uploaded name; the
 * destructor deletes those names. Both make GL calls and need a current context, while painting
 * and the roughness lookup need none.
 */
#include "platform/backend/desktop/TextureLibrary.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/glm.hpp>

#include "platform/backend/desktop/GlApi.h"

namespace engine {

namespace {
using Painter = std::function<glm::vec3(int x, int y)>;

// A repeatable pseudo-random value in [0, 1) for a pixel.
float grain(int x, int y, unsigned seed) {
    // Unsigned arithmetic wraps by definition, so the large multipliers are well defined. The low
    // 16 bits over 65536 give at most 65535/65536, which keeps 1 out of reach.
    unsigned h =
        static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65536.0f;
}

glm::vec3 bricks(int x, int y) {
    constexpr int rowHeight = 16, brickWidth = 32, mortar = 2;
    const int row = y / rowHeight;
    // Odd rows slide by half a brick: at x = 20, y = 20 the row is 1 and shifted is 36, four
    // pixels into brick 1 and so past the mortar.
    const int shifted = x + (row % 2) * brickWidth / 2;
    const bool joint = y % rowHeight < mortar || shifted % brickWidth < mortar;
    if (joint) return glm::vec3(0.78f, 0.76f, 0.72f) * (0.9f + 0.1f * grain(x, y, 1));
    // The tone is hashed from the brick and row, so a whole brick shares it; the grain below
    // varies per pixel.
    const float tone = 0.85f + 0.15f * grain(shifted / brickWidth, row, 2);
    return glm::vec3(0.62f, 0.27f, 0.2f) * tone * (0.92f + 0.08f * grain(x, y, 3));
}

glm::vec3 windows(int x, int y) {
    constexpr int cell = 32, frame = 6;
    const int cx = x % cell, cy = y % cell;
    // Glass spans cx 6 to 25 and cy 6 to 28, because the lower frame is half as thick (32 - 3 =
    // 29).
    const bool glass = cx >= frame && cx < cell - frame && cy >= frame && cy < cell - frame / 2;
    if (!glass) return glm::vec3(0.74f, 0.72f, 0.68f) * (0.93f + 0.07f * grain(x, y, 4));
    const float shine = static_cast<float>(cell - cy) / cell * 0.25f;
    // Hashing the cell lights about one window in five as a whole; blue gets half the lift, which
    // warms the colour.
    const float lit = grain(x / cell, y / cell, 5) > 0.8f ? 0.35f : 0.0f;
    return glm::vec3(0.16f + shine + lit, 0.24f + shine + lit, 0.34f + shine + lit * 0.5f);
}

glm::vec3 asphalt(int x, int y) {
    const float speck = grain(x, y, 6);
    // Integer division gives each 8 by 8 block one value, laying broad blotches under the speck.
    const float patch = grain(x / 8, y / 8, 7);
    return glm::vec3(0.22f + 0.08f * speck + 0.04f * patch);
}

glm::vec3 grass(int x, int y) {
    const float blade = grain(x, y, 8);
    const float patch = grain(x / 16, y / 16, 9);
    return glm::vec3(0.22f, 0.45f, 0.16f) * (0.75f + 0.25f * blade + 0.15f * patch);
}

// Value noise on a lattice of `cells` per side that wraps, so the texture repeats.
float latticeNoise(int x, int y, int cells, unsigned seed) {
    // With 8 cells the step is 16 pixels, so x = 24 lies at 1.5, halfway between lattice points 1
    // and 2.
    const float step = static_cast<float>(TextureLibrary::kSize) / static_cast<float>(cells);
    const float fx = static_cast<float>(x) / step, fy = static_cast<float>(y) / step;
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const float ux = glm::smoothstep(0.0f, 1.0f, fx - static_cast<float>(ix));
    const float uy = glm::smoothstep(0.0f, 1.0f, fy - static_cast<float>(iy));
    // The modulo joins opposite edges: at x = 127 with 8 cells the right neighbour is point 8,
    // which reads point 0.
    const auto at = [&](int cx, int cy) { return grain(cx % cells, cy % cells, seed); };
    return glm::mix(glm::mix(at(ix, iy), at(ix + 1, iy), ux),
                    glm::mix(at(ix, iy + 1), at(ix + 1, iy + 1), ux), uy);
}

// Four octaves of noise for the sky's cloud layer, baked once so the sky reads
// one texel where it would otherwise sum the octaves per pixel.
glm::vec3 clouds(int x, int y) {
    // The amplitudes 0.5, 0.25, 0.125 and 0.0625 add up to 0.9375, so the sum stays below 1
    // without rescaling.
    float sum = 0.0f, amplitude = 0.5f;
    for (int octave = 0; octave < 4; ++octave) {
        sum += amplitude * latticeNoise(x, y, 8 << octave, 10u + static_cast<unsigned>(octave));
        amplitude *= 0.5f;
    }
    return glm::vec3(sum);
}

// The particles' tuft of smoke or flame: dense in the middle, thinning out to a
// ragged, lumpy edge that stays clear of the border.
glm::vec3 puff(int x, int y) {
    const float detail = 0.55f * latticeNoise(x, y, 4, 14) + 0.3f * latticeNoise(x, y, 8, 15) +
                         0.15f * latticeNoise(x, y, 16, 16);
    const glm::vec2 at = (glm::vec2(x, y) + 0.5f) / (TextureLibrary::kSize * 0.5f) - 1.0f;
    // The radius varies between 0.55 and 0.95, while border pixels lie at least 0.992 from the
    // centre, so body is 0 there and no seam shows.
    const float body = glm::clamp(1.0f - glm::length(at) / (0.55f + 0.4f * detail), 0.0f, 1.0f);
    return glm::vec3(std::sqrt(body) * (0.55f + 0.45f * detail));
}

const std::map<std::string, Painter>& painters() {
    static const std::map<std::string, Painter> table{{"bricks", bricks},   {"windows", windows},
                                                      {"asphalt", asphalt}, {"grass", grass},
                                                      {"clouds", clouds},   {"puff", puff}};
    return table;
}

unsigned upload(const std::vector<std::uint8_t>& pixels) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, TextureLibrary::kSize, TextureLibrary::kSize, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, pixels.data());
    // The mipmaps derive from level 0, so this must follow the upload; the minifying filter below
    // reads them.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}
}  // namespace

float TextureLibrary::roughness(const std::string& kind) {
    static const std::map<std::string, float> table{
        {"bricks", 0.85f}, {"windows", 0.2f}, {"asphalt", 0.9f}, {"grass", 0.95f}};
    auto it = table.find(kind);
    // The clouds, the puff and unknown kinds take this middle value.
    return it == table.end() ? 0.6f : it->second;
}

std::vector<std::uint8_t> TextureLibrary::paint(const std::string& kind) {
    auto it = painters().find(kind);
    if (it == painters().end()) return {};
    std::vector<std::uint8_t> pixels;
    pixels.reserve(kSize * kSize * 4);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Converting an out-of-range float to a byte is undefined, hence the clamp; adding 0.5
            // below rounds to nearest, so 0.5 becomes 128.
            const glm::vec3 c = glm::clamp(it->second(x, y), 0.0f, 1.0f);
            for (int i = 0; i < 3; ++i) pixels.push_back(static_cast<std::uint8_t>(c[i] * 255.0f + 0.5f));
            pixels.push_back(255);
        }
    return pixels;
}

TextureLibrary::TextureLibrary() {
    for (const auto& [kind, painter] : painters()) textures_[kind] = upload(paint(kind));
}

TextureLibrary::~TextureLibrary() {
    for (auto& [kind, texture] : textures_) glDeleteTextures(1, &texture);
}

unsigned TextureLibrary::get(const std::string& kind) const {
    auto it = textures_.find(kind);
    // The library keeps ownership, so a returned name is good only while the library lives.
    return it == textures_.end() ? 0 : it->second;
}

}  // namespace engine
