#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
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
    Drawing(std::function<bool()> done, std::function<Bitmap()> finish)
        : done_(std::move(done)), finish_(std::move(finish)) {}

    // True once `take` would not wait.
    bool ready() const { return !done_ || done_(); }
    // The pixels, waiting for them if need be; throws PictureError. Only once.
    Bitmap take() { return finish_ ? std::exchange(finish_, nullptr)() : std::move(ready_); }

private:
    Bitmap ready_;
    std::function<bool()> done_;
    std::function<Bitmap()> finish_;
};

// How an SVG's size is found. The drawer measures it by drawing it once, which proves it draws
// at all but costs a child run; the size the file states on its svg element costs nothing, and
// a picture that then fails to draw is found only when it is shown. A file that states no plain
// size is measured by the drawer either way.
enum class Measure { Drawn, Stated };

// A decoded picture file: an SVG drawn afresh at every size it is asked for, or a PNG's own pixels.
// SVGs are drawn by a child process (PictureProcess) and kept in the PictureCache.
class PictureFile {
public:
    static constexpr std::uintmax_t kMaxBytes = 4u << 20;
    // The widest and tallest picture drawn or decoded, so a file never asks for a huge raster.
    static constexpr int kMaxSide = 4096;

    virtual ~PictureFile() = default;

    // Reads `file` (.svg or .png) and decodes it; throws PictureError.
    static std::unique_ptr<PictureFile> open(const std::filesystem::path& file,
                                             Measure measure = Measure::Drawn);
    // Decodes `bytes` as the kind of picture `extension` names; throws PictureError.
    static std::unique_ptr<PictureFile> decode(const std::string& extension, const std::string& bytes,
                                               Measure measure = Measure::Drawn);
    // The width and height an SVG document states on its svg element, in pixels (a number alone or
    // with "px"), when both are there and within kMaxSide; nothing otherwise.
    static std::optional<glm::vec2> statedSize(const std::string& svg);

    // Its size in picture units (an SVG's width and height, a PNG's pixels).
    virtual glm::vec2 size() const = 0;
    // True when it is drawn at any size without losing sharpness.
    virtual bool scalable() const = 0;
    // The channels of every bitmap it gives: 2 (grey, alpha) for a picture the drawer found no
    // colour in, else 4 (an SVG measured by its stated size is taken to have colour).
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
