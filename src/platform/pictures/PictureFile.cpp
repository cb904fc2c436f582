/*
 * Turns the bytes of an SVG or PNG file into a picture that hands out bitmaps. A PNG is decoded in
 * this process as it is built and gives the same pixels each time. An SVG keeps its document and
 * asks the cache first, for its size and for each raster; on a miss a child process does the work
 * and the answer is cached, unless the size the file states will do. The size step comes first
 * because it also settles the channel count that raster requests and cache checks use. A picture
 * that cannot be read, decoded or drawn is reported as PictureError.
 */
#include "platform/pictures/PictureFile.h"

#include <stb_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string_view>
#include <system_error>

#include "platform/pictures/PictureCache.h"
#include "platform/pictures/PictureProcess.h"

namespace engine {

namespace {

// A request of 0 or less becomes one pixel, so the drawer is never asked for an empty raster.
int clampedSide(int side) { return std::clamp(side, 1, PictureFile::kMaxSide); }

// Call it straight after the stb_image call that failed: the reason it quotes is that of the
// library's latest failure.
[[noreturn]] void damaged() {
    throw PictureError(std::string("its image data is damaged or cut short (") + stbi_failure_reason() + ")");
}

// PNG bytes as straight RGBA, or as grey and alpha when the file has no colour.
Bitmap decodePng(const std::string& bytes) {
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    // Only the header is read here, so a picture with too long a side is refused before memory is
    // taken for its pixels.
    if (!stbi_info_from_memory(data, length, &width, &height, &channels)) damaged();
    if (width > PictureFile::kMaxSide || height > PictureFile::kMaxSide)
        throw PictureError("it is " + std::to_string(width) + "x" + std::to_string(height) +
                           " pixels, larger than " + std::to_string(PictureFile::kMaxSide) + " on a side");
    // stb_image counts 1 for grey, 2 for grey with alpha, 3 for RGB and 4 for RGBA. Asking for 2
    // or 4 makes it add an opaque alpha where the file has none. The load sets `channels` to the
    // file's own count again, so the bitmap must be described by `kept`.
    const int kept = channels <= 2 ? 2 : 4;
    stbi_uc* pixels = stbi_load_from_memory(data, length, &width, &height, &channels, kept);
    if (!pixels) damaged();
    Bitmap bitmap{width, height, kept, {}};
    bitmap.pixels.assign(pixels, pixels + bitmap.bytes());
    stbi_image_free(pixels);
    return bitmap;
}

std::vector<std::uint8_t> run(const std::vector<std::string>& arguments, const std::string& input) {
    PictureProcess::Result result = PictureProcess(arguments, input).finish();
    if (!result.ok) throw PictureError(result.error);
    return std::move(result.output);
}

std::string rasterHeader(int width, int height, int channels) {
    return std::to_string(width) + " " + std::to_string(height) + " " + std::to_string(channels) + "\n";
}

// True when `raw` is the drawer's raster of that size: its header line "W H C" and the pixels.
// A cache entry damaged on disk fails this and is drawn again rather than shown.
bool isRaster(const std::vector<std::uint8_t>& raw, int width, int height, int channels) {
    // A 64x32 raster in 4 channels needs the 8 characters of "64 32 4\n" and 8192 bytes of pixels,
    // 8200 in all. The size is compared first, so the header comparison cannot run past the end of
    // a short entry.
    const std::string header = rasterHeader(width, height, channels);
    return raw.size() == header.size() + static_cast<std::size_t>(width) * height * channels &&
           std::equal(header.begin(), header.end(), raw.begin());
}

// The pixels are moved, not copied, out of a checked raster.
Bitmap takeRaster(std::vector<std::uint8_t>& raw, int width, int height, int channels) {
    // Dropping the header slides the pixels to the front of the same buffer, which the bitmap then
    // takes over. `raw` must have passed isRaster with the same numbers, and is not to be used
    // afterwards.
    raw.erase(raw.begin(),
              raw.begin() + static_cast<std::ptrdiff_t>(rasterHeader(width, height, channels).size()));
    return {width, height, channels, std::move(raw)};
}

// The root element's start tag, past the declarations, comments and doctype before it.
std::optional<std::string_view> rootTag(std::string_view text) {
    std::size_t at = 0;
    for (;;) {
        at = text.find('<', at);
        if (at == std::string_view::npos) return std::nullopt;
        const std::string_view rest = text.substr(at);
        // The comment test must come before the "<!" one, as a comment may hold a '>' that does
        // not end it. `at` is left on the closing mark, and the next search for '<' goes on from
        // there.
        if (rest.starts_with("<?"))
            at = text.find("?>", at);
        else if (rest.starts_with("<!--"))
            at = text.find("-->", at);
        else if (rest.starts_with("<!"))
            at = text.find('>', at);
        else
            break;
        if (at == std::string_view::npos) return std::nullopt;
    }
    const std::string_view rest = text.substr(at);
    // A '>' inside a quoted value cuts the tag short here. `attributes` then finds the quote
    // unclosed and gives nothing, so the size is left to the drawer rather than misread.
    const std::size_t end = rest.find('>');
    if (end == std::string_view::npos) return std::nullopt;
    return rest.substr(1, end - 1);
}

bool space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The element's attributes as written, or nothing when the tag is not plainly formed.
std::optional<std::map<std::string_view, std::string_view>> attributes(std::string_view tag,
                                                                       std::string_view element) {
    // A space must follow the name, so "svgx" or "svg:svg" does not pass for "svg". The size is
    // tested before the character after the name is looked at.
    if (!tag.starts_with(element) || tag.size() == element.size() || !space(tag[element.size()]))
        return std::nullopt;
    std::map<std::string_view, std::string_view> found;
    std::size_t i = element.size();
    const auto skip = [&] {
        while (i < tag.size() && space(tag[i])) ++i;
    };
    // Each pass starts at a name and ends just past the closing quote of its value; the '/' of a
    // self-closing tag ends the loop.
    for (skip(); i < tag.size() && tag[i] != '/'; skip()) {
        const std::size_t name = i;
        while (i < tag.size() && !space(tag[i]) && tag[i] != '=') ++i;
        const std::string_view key = tag.substr(name, i - name);
        skip();
        if (i >= tag.size() || tag[i] != '=') return std::nullopt;
        ++i;
        skip();
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) return std::nullopt;
        const std::size_t close = tag.find(tag[i], i + 1);
        if (close == std::string_view::npos) return std::nullopt;
        // emplace keeps the first of two attributes with the same name. Keys and values are views
        // into the tag, so the document's text must outlive the map.
        found.emplace(key, tag.substr(i + 1, close - i - 1));
        i = close + 1;
    }
    return found;
}

// A length in pixels: a number alone or followed by "px", above 0 and at most kMaxSide.
std::optional<float> pixelLength(std::string_view text) {
    if (text.ends_with("px")) text.remove_suffix(2);
    // strtod needs a terminated string, which a view does not promise. It must use up all the
    // text: "64px" gives 64, while "50%" and "4em" stop early and give nothing. Writing the test
    // as !(value > 0.0) turns away NaN as well.
    const std::string number(text);
    char* end = nullptr;
    const double value = std::strtod(number.c_str(), &end);
    if (number.empty() || end != number.c_str() + number.size() || !(value > 0.0) ||
        value > PictureFile::kMaxSide)
        return std::nullopt;
    return static_cast<float>(value);
}

// Writes the measure the drawer would have given ("WIDTH HEIGHT grey|colour") from a colour raster.
void rememberShade(const std::string& entry, glm::vec2 size, const std::vector<std::uint8_t>& raster,
                   int pixels) {
    // The pixels are the last pixels * 4 bytes, so counting back from the end steps over the
    // header whatever its length. This holds for a four-channel raster only.
    const std::uint8_t* rgba = raster.data() + (raster.size() - static_cast<std::size_t>(pixels) * 4);
    bool grey = true;
    for (int i = 0; i < pixels && grey; ++i, rgba += 4) grey = rgba[0] == rgba[1] && rgba[0] == rgba[2];
    char line[80];
    // Seventeen significant digits bring the size back exactly when readSize parses this line at a
    // later start.
    std::snprintf(line, sizeof line, "%.17g %.17g %s\n", size.x, size.y, grey ? "grey" : "colour");
    const std::string text(line);
    PictureCache::write(entry, std::vector<std::uint8_t>(text.begin(), text.end()));
}

class SvgPicture : public PictureFile {
public:
    // The size comes from the first source that has it: the cache, then the file's own statement
    // if the caller allows that, then a run of the drawer, which this waits for. A cached entry
    // that does not parse counts as a miss.
    SvgPicture(std::string bytes, Measure measure)
        : bytes_(std::move(bytes)), hash_(PictureCache::hash(bytes_)) {
        const std::string entry = PictureCache::entry(hash_, "size");
        if (const auto cached = PictureCache::read(entry); cached && readSize(*cached)) return;
        if (measure == Measure::Stated)
            if (const auto stated = statedSize(bytes_)) {
                size_ = *stated;
                learnsShade_ = true;
                return;
            }
        const std::vector<std::uint8_t> measured = run({"size"}, bytes_);
        if (!readSize(measured))
            throw PictureError("the picture drawer gave no size: " +
                               std::string(measured.begin(), measured.end()));
        PictureCache::write(entry, measured);
    }
    glm::vec2 size() const override { return size_; }
    bool scalable() const override { return true; }
    int channels() const override { return channels_; }

    Drawing draw(int width, int height) const override {
        width = clampedSide(width);
        height = clampedSide(height);
        // The name leaves out the channel count, but the raster's header holds it. An entry stored
        // in 4 channels therefore fails isRaster once the picture is known to be grey, and is
        // drawn again and replaced.
        const std::string entry =
            PictureCache::entry(hash_, std::to_string(width) + "x" + std::to_string(height) + ".raw");
        if (auto cached = PictureCache::read(entry))
            if (isRaster(*cached, width, height, channels_))
                return Drawing(takeRaster(*cached, width, height, channels_));
        // The child starts here, not when the pixels are taken. Both callbacks of the Drawing
        // share the process, and if the Drawing is dropped untaken, the last reference going ends
        // the child.
        auto process = std::make_shared<PictureProcess>(
            std::vector<std::string>{"draw", std::to_string(width), std::to_string(height),
                                     std::to_string(channels_)},
            bytes_);
        const std::string sizeEntry = learnsShade_ ? PictureCache::entry(hash_, "size") : std::string();
        // Everything needed later is captured by value, so the Drawing may outlive this picture.
        auto finish = [process, entry, sizeEntry, size = size_, width, height, channels = channels_]() {
            PictureProcess::Result result = process->finish();
            if (!result.ok) throw PictureError(result.error);
            if (!isRaster(result.output, width, height, channels))
                throw PictureError("the picture drawer gave no " + std::to_string(width) + "x" +
                                   std::to_string(height) + " picture");
            // Both cache writes must come before takeRaster, which strips the header and moves the
            // buffer away.
            PictureCache::write(entry, result.output);
            if (!sizeEntry.empty()) rememberShade(sizeEntry, size, result.output, width * height);
            return takeRaster(result.output, width, height, channels);
        };
        return Drawing([process] { return process->done(); }, std::move(finish));
    }

private:
    // "WIDTH HEIGHT grey|colour", as the drawer measures a picture.
    bool readSize(const std::vector<std::uint8_t>& bytes) {
        const std::string text(bytes.begin(), bytes.end());
        double width = 0.0, height = 0.0;
        // Seven characters and the terminator: the %7s below must stay one less than this size.
        char kind[8] = {};
        if (std::sscanf(text.c_str(), "%lf %lf %7s", &width, &height, kind) != 3 ||
            !(width > 0.0 && height > 0.0))
            return false;
        const std::string named(kind);
        if (named != "grey" && named != "colour") return false;
        size_ = {static_cast<float>(width), static_cast<float>(height)};
        channels_ = named == "grey" ? 2 : 4;
        return true;
    }

    // Must stay declared before hash_: members are initialised in this order, and the hash is
    // taken from the bytes already moved in here.
    std::string bytes_;
    std::uint64_t hash_;
    glm::vec2 size_{0.0f};
    int channels_ = 4;
    // The size came from the file, so the picture was taken for colour: its first drawing tells whether it
    // is grey, and the next start keeps it on a grey page, at half the memory.
    bool learnsShade_ = false;
};

// Holds the decoded pixels for its whole life. Each draw hands out a copy that is ready at once,
// so it can be drawn any number of times.
class PngPicture : public PictureFile {
public:
    explicit PngPicture(const std::string& bytes) {
        static const std::string kSignature("\x89PNG\r\n\x1a\n", 8);
        // The decoder would take other formats too; a .png must be one.
        if (bytes.compare(0, kSignature.size(), kSignature) != 0) throw PictureError("not a PNG image");
        bitmap_ = decodePng(bytes);
    }

    glm::vec2 size() const override {
        return {static_cast<float>(bitmap_.width), static_cast<float>(bitmap_.height)};
    }
    bool scalable() const override { return false; }
    int channels() const override { return bitmap_.channels; }
    Drawing draw(int, int) const override { return Drawing(bitmap_); }

private:
    Bitmap bitmap_;
};

std::string readAll(const std::filesystem::path& file) {
    std::error_code error;
    // The size is asked first, so a file over the limit is refused without being read. The
    // error_code form keeps file system failures from leaving as another exception type.
    const std::uintmax_t bytes = std::filesystem::file_size(file, error);
    if (error) throw PictureError("cannot be read: " + error.message());
    if (bytes > PictureFile::kMaxBytes)
        throw PictureError("it is " + std::to_string(bytes) + " bytes, more than " +
                           std::to_string(PictureFile::kMaxBytes));
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A file that could not be opened has its fail bit set without end of file, and is caught
    // here.
    if (!in && !in.eof()) throw PictureError("cannot be read");
    return text.str();
}

}  // namespace

// Both lengths must be plain pixels; with one missing or in another unit the answer is nothing,
// even if the other is good.
std::optional<glm::vec2> PictureFile::statedSize(const std::string& svg) {
    const auto tag = rootTag(svg);
    const auto found = tag ? attributes(*tag, "svg") : std::nullopt;
    if (!found || !found->count("width") || !found->count("height")) return std::nullopt;
    const auto width = pixelLength(found->at("width")), height = pixelLength(found->at("height"));
    if (!width || !height) return std::nullopt;
    return glm::vec2(*width, *height);
}

std::unique_ptr<PictureFile> PictureFile::open(const std::filesystem::path& file, Measure measure) {
    return decode(file.extension().string(), readAll(file), measure);
}

// The extension is compared exactly, with its dot and in lower case, so ".PNG" is refused.
std::unique_ptr<PictureFile> PictureFile::decode(const std::string& extension, const std::string& bytes,
                                                 Measure measure) {
    if (extension == ".svg") return std::make_unique<SvgPicture>(bytes, measure);
    if (extension == ".png") return std::make_unique<PngPicture>(bytes);
    throw PictureError("pictures are .svg or .png files, not " + extension);
}

}  // namespace engine
