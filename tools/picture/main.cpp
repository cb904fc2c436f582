// The game's SVG drawer, run as a short-lived child so the game itself never maps
// librsvg and the libraries below it. Reads one SVG document on its standard input.
//   sniper_picture size       prints "WIDTH HEIGHT grey|colour" once the picture draws
//   sniper_picture draw W H C writes the picture W x H, fitted and centred, as the line
//                             "W H C" and its straight-alpha pixels of C channels: 4 (RGBA)
//                             or 2 (grey, alpha); no compression, so the game reads it in place
// A refusal is one line on standard error and exit status 1.
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kMaxSide = 4096;
constexpr std::size_t kMaxBytes = 4u << 20;

struct Refusal : std::runtime_error {
    using std::runtime_error::runtime_error;
};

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
    std::string message = error && error->message ? error->message : fallback;
    if (error) g_error_free(error);
    std::replace(message.begin(), message.end(), '\n', ' ');
    while (!message.empty() && message.back() == ' ') message.pop_back();
    return message;
}

struct Raster {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
};

// Cairo keeps premultiplied alpha in native-endian words; the GPU blends straight RGBA bytes.
void straighten(Raster& raster) {
    for (std::size_t i = 0; i < raster.rgba.size(); i += 4) {
        unsigned char* pixel = &raster.rgba[i];
        std::uint32_t argb = 0;
        std::memcpy(&argb, pixel, 4);
        const unsigned a = argb >> 24;
        const auto unmultiply = [a](unsigned c) {
            return static_cast<unsigned char>(a ? std::min(255u, (c * 255u + a / 2) / a) : 0u);
        };
        pixel[0] = unmultiply((argb >> 16) & 0xff);
        pixel[1] = unmultiply((argb >> 8) & 0xff);
        pixel[2] = unmultiply(argb & 0xff);
        pixel[3] = static_cast<unsigned char>(a);
    }
}

class Svg {
public:
    explicit Svg(const std::string& bytes) {
        GError* error = nullptr;
        handle_.reset(
            rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(bytes.data()), bytes.size(), &error));
        if (!handle_) throw Refusal(take(error, "not an SVG document"));
        if (!rsvg_handle_get_intrinsic_size_in_pixels(handle_.get(), &width_, &height_))
            throw Refusal("the svg element needs a width and a height in pixels");
        if (!(width_ > 0.0 && height_ > 0.0 && width_ <= kMaxSide && height_ <= kMaxSide))
            throw Refusal("its width and height must be above 0 and at most " + std::to_string(kMaxSide));
    }
    double width() const { return width_; }
    double height() const { return height_; }

    Raster draw(int width, int height) const {
        width = std::clamp(width, 1, kMaxSide);
        height = std::clamp(height, 1, kMaxSide);
        Raster raster{width, height,
                      std::vector<unsigned char>(static_cast<std::size_t>(width) * height * 4)};
        const std::unique_ptr<cairo_surface_t, SurfaceFree> surface(cairo_image_surface_create_for_data(
            raster.rgba.data(), CAIRO_FORMAT_ARGB32, width, height, width * 4));
        if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
            throw Refusal("no memory for a " + std::to_string(width) + "x" + std::to_string(height) +
                          " picture");
        {
            const std::unique_ptr<cairo_t, ContextFree> context(cairo_create(surface.get()));
            const RsvgRectangle viewport{0.0, 0.0, static_cast<double>(width), static_cast<double>(height)};
            GError* error = nullptr;
            if (!rsvg_handle_render_document(handle_.get(), context.get(), &viewport, &error))
                throw Refusal(take(error, "cannot be drawn"));
        }
        cairo_surface_finish(surface.get());
        straighten(raster);
        return raster;
    }

private:
    std::unique_ptr<RsvgHandle, HandleFree> handle_;
    double width_ = 0.0, height_ = 0.0;
};

std::string readInput() {
    std::string bytes;
    char chunk[65536];
    while (std::size_t got = std::fread(chunk, 1, sizeof chunk, stdin)) {
        bytes.append(chunk, got);
        if (bytes.size() > kMaxBytes)
            throw Refusal("it is more than " + std::to_string(kMaxBytes) + " bytes");
    }
    return bytes;
}

bool grey(const Raster& raster) {
    for (std::size_t i = 0; i < raster.rgba.size(); i += 4)
        if (raster.rgba[i] != raster.rgba[i + 1] || raster.rgba[i] != raster.rgba[i + 2]) return false;
    return true;
}

void writeRaw(Raster raster, int channels) {
    if (channels == 2)
        for (std::size_t from = 0, to = 0; from < raster.rgba.size(); from += 4, to += 2) {
            raster.rgba[to] = raster.rgba[from];
            raster.rgba[to + 1] = raster.rgba[from + 3];
        }
    std::printf("%d %d %d\n", raster.width, raster.height, channels);
    const std::size_t bytes = static_cast<std::size_t>(raster.width) * raster.height * channels;
    if (std::fwrite(raster.rgba.data(), 1, bytes, stdout) != bytes) throw Refusal("cannot write the picture");
}

int side(const char* text) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end || value < 1 || value > kMaxSide)
        throw Refusal(std::string("bad side '") + text + "'");
    return static_cast<int>(value);
}

int run(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (!((mode == "size" && argc == 2) || (mode == "draw" && argc == 5)))
        throw Refusal("usage: sniper_picture size | draw WIDTH HEIGHT 2|4 (an SVG on standard input)");
    const std::string channels = argc == 5 ? argv[4] : "";
    if (mode == "draw" && channels != "2" && channels != "4") throw Refusal("channels are 2 or 4");
    const Svg svg(readInput());
    if (mode == "draw") {
        writeRaw(svg.draw(side(argv[2]), side(argv[3])), channels == "2" ? 2 : 4);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    // Drawing once proves what the parse alone does not (a broken reference, a bad path).
    const Raster natural = svg.draw(static_cast<int>(svg.width()), static_cast<int>(svg.height()));
    std::printf("%.17g %.17g %s\n", svg.width(), svg.height(), grey(natural) ? "grey" : "colour");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const Refusal& refusal) {
        std::cerr << refusal.what() << '\n';
        return 1;
    }
}
