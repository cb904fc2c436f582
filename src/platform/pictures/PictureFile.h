#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/pictures/Bitmap.h"

namespace engine {

// Why a picture cannot be read or decoded; the message says what is wrong, not which file.
class PictureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A picture on its way: drawn already, or being drawn in another process until `take`.
class Drawing {
public:
    explicit Drawing(Bitmap ready) : ready_(std::move(ready)) {}
    explicit Drawing(std::function<Bitmap()> finish) : finish_(std::move(finish)) {}

    // The pixels, waiting for them if need be; throws PictureError. Only once.
    Bitmap take() { return finish_ ? std::exchange(finish_, nullptr)() : std::move(ready_); }

private:
    Bitmap ready_;
    std::function<Bitmap()> finish_;
};

// A decoded picture file: an SVG drawn afresh at every size it is asked for, or a PNG's own pixels.
// SVGs are drawn by a child process (PictureProcess) and kept in the PictureCache.
class PictureFile {
public:
    static constexpr std::uintmax_t kMaxBytes = 4u << 20;
    // The widest and tallest picture drawn or decoded, so a file never asks for a huge raster.
    static constexpr int kMaxSide = 4096;

    virtual ~PictureFile() = default;

    // Reads `file` (.svg or .png) and decodes it; throws PictureError.
    static std::unique_ptr<PictureFile> open(const std::filesystem::path& file);
    // Decodes `bytes` as the kind of picture `extension` names; throws PictureError.
    static std::unique_ptr<PictureFile> decode(const std::string& extension, const std::string& bytes);

    // Its size in picture units (an SVG's width and height, a PNG's pixels).
    virtual glm::vec2 size() const = 0;
    // True when it is drawn at any size without losing sharpness.
    virtual bool scalable() const = 0;
    // The channels of every bitmap it gives: 2 (grey, alpha) for a picture with no colour, else 4.
    virtual int channels() const = 0;
    // The picture at `width` x `height` pixels (clamped to kMaxSide): an SVG fitted into
    // the area, centred and keeping its shape; a PNG ignores the size and gives its own
    // pixels, for the GPU to scale.
    // Throws PictureError when it cannot be drawn after all.
    Bitmap render(int width, int height) const { return draw(width, height).take(); }
    // The same, started now and taken later, so several pictures are drawn at once.
    virtual Drawing draw(int width, int height) const = 0;
};

}  // namespace engine
