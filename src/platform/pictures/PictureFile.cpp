#include "platform/pictures/PictureFile.h"

#include <librsvg/rsvg.h>
#include <stb_image.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

namespace engine {

namespace {

struct GErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
using ErrorPtr = std::unique_ptr<GError, GErrorFree>;

struct HandleFree {
    void operator()(RsvgHandle* handle) const { g_object_unref(handle); }
};
struct SurfaceFree {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextFree {
    void operator()(cairo_t* context) const { cairo_destroy(context); }
};

// The library's message on one line, as every content refusal is.
std::string take(GError* error, const char* fallback) {
    const ErrorPtr owned(error);
    std::string message = owned && owned->message ? owned->message : fallback;
    std::replace(message.begin(), message.end(), '\n', ' ');
    while (!message.empty() && message.back() == ' ') message.pop_back();
    return message;
}

int clampedSide(int side) { return std::clamp(side, 1, PictureFile::kMaxSide); }

// Cairo keeps premultiplied alpha in native-endian words; the GPU blends straight RGBA bytes.
// Turned in place, so a large picture never needs a second buffer.
void straighten(Bitmap& bitmap) {
    for (std::size_t i = 0; i < bitmap.rgba.size(); i += 4) {
        std::uint8_t* pixel = &bitmap.rgba[i];
        std::uint32_t argb = 0;
        std::memcpy(&argb, pixel, 4);
        const unsigned a = argb >> 24;
        const auto unmultiply = [a](unsigned c) {
            return static_cast<std::uint8_t>(a ? std::min(255u, (c * 255u + a / 2) / a) : 0u);
        };
        pixel[0] = unmultiply((argb >> 16) & 0xff);
        pixel[1] = unmultiply((argb >> 8) & 0xff);
        pixel[2] = unmultiply(argb & 0xff);
        pixel[3] = static_cast<std::uint8_t>(a);
    }
}

class SvgPicture : public PictureFile {
public:
    explicit SvgPicture(const std::string& bytes) {
        GError* error = nullptr;
        handle_.reset(
            rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(bytes.data()), bytes.size(), &error));
        if (!handle_) throw PictureError(take(error, "not an SVG document"));
        gdouble width = 0.0, height = 0.0;
        if (!rsvg_handle_get_intrinsic_size_in_pixels(handle_.get(), &width, &height))
            throw PictureError("the svg element needs a width and a height in pixels");
        if (!(width > 0.0 && height > 0.0 && width <= kMaxSide && height <= kMaxSide))
            throw PictureError("its width and height must be above 0 and at most " +
                               std::to_string(kMaxSide));
        size_ = {static_cast<float>(width), static_cast<float>(height)};
        // Drawing once proves what the parse alone does not (a broken reference, a bad path).
        render(static_cast<int>(width), static_cast<int>(height));
    }
    glm::vec2 size() const override { return size_; }
    bool scalable() const override { return true; }

    Bitmap render(int width, int height) const override {
        width = clampedSide(width);
        height = clampedSide(height);
        Bitmap bitmap{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
        const std::unique_ptr<cairo_surface_t, SurfaceFree> surface(cairo_image_surface_create_for_data(
            bitmap.rgba.data(), CAIRO_FORMAT_ARGB32, width, height, width * 4));
        if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
            throw PictureError("no memory for a " + std::to_string(width) + "x" + std::to_string(height) +
                               " picture");
        {
            const std::unique_ptr<cairo_t, ContextFree> context(cairo_create(surface.get()));
            const RsvgRectangle viewport{0.0, 0.0, static_cast<double>(width), static_cast<double>(height)};
            GError* error = nullptr;
            if (!rsvg_handle_render_document(handle_.get(), context.get(), &viewport, &error))
                throw PictureError(take(error, "cannot be drawn"));
        }
        cairo_surface_finish(surface.get());
        straighten(bitmap);
        return bitmap;
    }

private:
    std::unique_ptr<RsvgHandle, HandleFree> handle_;
    glm::vec2 size_{0.0f};
};

class PngPicture : public PictureFile {
public:
    explicit PngPicture(const std::string& bytes) {
        static const std::string kSignature("\x89PNG\r\n\x1a\n", 8);
        // The decoder would take other formats too; a .png must be one.
        if (bytes.compare(0, kSignature.size(), kSignature) != 0) throw PictureError("not a PNG image");
        const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
        const int length = static_cast<int>(bytes.size());
        int width = 0, height = 0, channels = 0;
        if (!stbi_info_from_memory(data, length, &width, &height, &channels)) damaged();
        if (width > kMaxSide || height > kMaxSide)
            throw PictureError("it is " + std::to_string(width) + "x" + std::to_string(height) +
                               " pixels, larger than " + std::to_string(kMaxSide) + " on a side");
        stbi_uc* pixels = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
        if (!pixels) damaged();
        bitmap_ = {width, height,
                   std::vector<std::uint8_t>(pixels, pixels + static_cast<std::size_t>(width) * height * 4)};
        stbi_image_free(pixels);
    }

    glm::vec2 size() const override {
        return {static_cast<float>(bitmap_.width), static_cast<float>(bitmap_.height)};
    }
    bool scalable() const override { return false; }
    Bitmap render(int, int) const override { return bitmap_; }

private:
    [[noreturn]] static void damaged() {
        throw PictureError(std::string("its image data is damaged or cut short (") + stbi_failure_reason() +
                           ")");
    }

    Bitmap bitmap_;
};

std::string readAll(const std::filesystem::path& file) {
    std::error_code error;
    const std::uintmax_t bytes = std::filesystem::file_size(file, error);
    if (error) throw PictureError("cannot be read: " + error.message());
    if (bytes > PictureFile::kMaxBytes)
        throw PictureError("it is " + std::to_string(bytes) + " bytes, more than " +
                           std::to_string(PictureFile::kMaxBytes));
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in && !in.eof()) throw PictureError("cannot be read");
    return text.str();
}

}  // namespace

std::unique_ptr<PictureFile> PictureFile::open(const std::filesystem::path& file) {
    return decode(file.extension().string(), readAll(file));
}

std::unique_ptr<PictureFile> PictureFile::decode(const std::string& extension, const std::string& bytes) {
    if (extension == ".svg") return std::make_unique<SvgPicture>(bytes);
    if (extension == ".png") return std::make_unique<PngPicture>(bytes);
    throw PictureError("pictures are .svg or .png files, not " + extension);
}

}  // namespace engine
