#include "platform/backend/desktop/SpriteAtlas.h"

#include <imgui.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/backend/desktop/GlApi.h"
#include "platform/pictures/NineSlice.h"
#include "platform/pictures/PictureShelf.h"

namespace engine {

namespace {

ImTextureID textureId(unsigned texture) {
    return reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(texture));
}

unsigned format(int channels) { return channels == 2 ? GL_RG : GL_RGBA; }

ImU32 colour(const glm::vec4& c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }

}  // namespace

// A grey page keeps grey and alpha and is read as grey in all three colours.
unsigned SpriteAtlas::createPage(glm::ivec2 size, int channels) {
    unsigned texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, channels == 2 ? GL_RG8 : GL_RGBA8, size.x, size.y, 0, format(channels),
                 GL_UNSIGNED_BYTE, nullptr);
    if (channels == 2) {
        const int swizzle[4] = {GL_RED, GL_RED, GL_RED, GL_GREEN};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

namespace {

void plainBox(ImDrawList& list, const CanvasRect& r, ImU32 color) {
    list.AddRectFilled({r.x, r.y}, {r.x + r.width, r.y + r.height}, color,
                       std::min(r.width, r.height) * 0.2f);
}

int pixels(float length) { return std::max(1, static_cast<int>(std::lround(length))); }

// A page starts undefined: a picture's place, and the gap right of and below it, are cleared
// when it is reserved, so filtering at its edges blends in nothing else and the place stays
// clear until the picture's pixels arrive.
void clearPlace(unsigned texture, glm::ivec2 corner, glm::ivec2 size, glm::ivec2 page, int channels) {
    const glm::ivec2 cleared = glm::min(size + 1, page - corner);
    const std::vector<std::uint8_t> clear(static_cast<std::size_t>(cleared.x) * cleared.y * channels, 0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, corner.x, corner.y, cleared.x, cleared.y, format(channels),
                    GL_UNSIGNED_BYTE, clear.data());
}

// The rect on whole pixels, so each texel of a picture drawn at its size lands on one pixel.
CanvasRect onPixels(const CanvasRect& rect) {
    const float x = std::round(rect.x), y = std::round(rect.y);
    return {x, y, std::round(rect.x + rect.width) - x, std::round(rect.y + rect.height) - y};
}

// The largest rect of the picture's shape inside `rect`, centred, on whole pixels.
CanvasRect fitted(const CanvasRect& rect, const glm::vec2& size) {
    const float shrink = std::min(rect.width / size.x, rect.height / size.y);
    const float width = size.x * shrink, height = size.y * shrink;
    return onPixels(
        {rect.x + (rect.width - width) * 0.5f, rect.y + (rect.height - height) * 0.5f, width, height});
}

}  // namespace

SpriteAtlas::~SpriteAtlas() { clear(); }

void SpriteAtlas::beginFrame(const glm::ivec2& screen) {
    if (screen != screen_ || pages_.size() > kMaxPages) clear();
    screen_ = screen;
}

void SpriteAtlas::clear() {
    pending_.clear();
    for (const Page& page : pages_) glDeleteTextures(1, &page.texture);
    pages_.clear();
    placed_.clear();
    shown_.clear();
}

void SpriteAtlas::draw(ImDrawList& list, const std::string& name, const CanvasRect& rect,
                       const glm::vec4& color, float scale, float fillAmount) {
    const float fill = std::clamp(fillAmount, 0.0f, 1.0f);
    if (fill <= 0.0f || rect.width <= 0.0f || rect.height <= 0.0f) return;
    const ImU32 tint = colour(color);
    list.PushClipRect({rect.x, rect.y}, {rect.x + rect.width * fill, rect.y + rect.height}, true);
    const Sprite* sprite = name.empty() ? nullptr : shelf_.find(name);
    if (!sprite)
        plainBox(list, rect, tint);
    else if (sprite->sliced())
        drawSliced(list, name, *sprite, onPixels(rect), tint, scale);
    else
        drawFitted(list, name, *sprite, rect, color);
    list.PopClipRect();
}

void SpriteAtlas::drawSliced(ImDrawList& list, const std::string& name, const Sprite& sprite,
                             const CanvasRect& rect, unsigned tint, float scale) {
    const glm::vec2 size = sprite.picture->size();
    const Placed& at = placed(name, sprite, {pixels(size.x * scale), pixels(size.y * scale)});
    const glm::vec4 shares = sprite.slices / glm::vec4(size, size);
    const glm::vec2 span(at.uv.z - at.uv.x, at.uv.w - at.uv.y);
    for (const SliceCell& cell :
         NineSlice::cells({rect.x, rect.y, rect.width, rect.height}, sprite.slices * scale, shares)) {
        const glm::vec4 uv = glm::vec4(at.uv.x, at.uv.y, at.uv.x, at.uv.y) + cell.uv * glm::vec4(span, span);
        list.AddImage(textureId(at.texture), {cell.rect.x, cell.rect.y},
                      {cell.rect.x + cell.rect.z, cell.rect.y + cell.rect.w}, {uv.x, uv.y}, {uv.z, uv.w},
                      tint);
    }
}

void SpriteAtlas::drawFitted(ImDrawList& list, const std::string& name, const Sprite& sprite,
                             const CanvasRect& rect, const glm::vec4& color) {
    const CanvasRect box = fitted(rect, sprite.picture->size());
    const Placed& at = placed(name, sprite, {pixels(box.width), pixels(box.height)});
    list.AddImage(textureId(at.texture), {box.x, box.y}, {box.x + box.width, box.y + box.height},
                  {at.uv.x, at.uv.y}, {at.uv.z, at.uv.w}, colour(color));
    if (sprite.surround.a <= 0.0f) return;
    const ImU32 around = colour(sprite.surround * color);
    const float right = rect.x + rect.width, bottom = rect.y + rect.height;
    list.AddRectFilled({rect.x, rect.y}, {right, box.y}, around);
    list.AddRectFilled({rect.x, box.y + box.height}, {right, bottom}, around);
    list.AddRectFilled({rect.x, box.y}, {box.x, box.y + box.height}, around);
    list.AddRectFilled({box.x + box.width, box.y}, {right, box.y + box.height}, around);
}

const SpriteAtlas::Placed& SpriteAtlas::placed(const std::string& name, const Sprite& sprite,
                                               glm::ivec2 size) {
    // A bitmap has one size of its own, whatever size it is drawn at.
    const bool scalable = sprite.picture->scalable();
    const Key key{name, scalable ? size.x : 0, scalable ? size.y : 0};
    if (auto it = placed_.find(key); it != placed_.end()) return shownFor(name, it->second);
    size = scalable ? glm::clamp(size, glm::ivec2(1), glm::ivec2(PictureFile::kMaxSide))
                    : glm::ivec2(sprite.picture->size());
    const int channels = sprite.picture->channels();
    const auto [at, corner] = reserve(size, channels);
    // Drawn beside the game while frames go on; its place shows once its pixels arrive. One ready now
    // (kept in the cache) is uploaded before this frame is shown.
    Drawing drawing = sprite.picture->draw(size.x, size.y);
    const bool ready = drawing.ready();
    pending_.push_back({key, at.texture, corner, size, channels, std::move(drawing)});
    Placed& place = placed_.emplace(key, Placed{at.texture, at.uv, ready}).first->second;
    if (ready) shown_[name] = place;
    return shownFor(name, place);
}

// A size still being drawn shows the picture at the last size that arrived, stretched, rather than
// nothing: a picture growing on an empty cache stays in sight.
const SpriteAtlas::Placed& SpriteAtlas::shownFor(const std::string& name, const Placed& place) const {
    if (place.filled) return place;
    const auto shown = shown_.find(name);
    return shown == shown_.end() ? place : shown->second;
}

void SpriteAtlas::endFrame(bool waitForAll) {
    const auto arrived = std::remove_if(pending_.begin(), pending_.end(), [&](Pending& picture) {
        if (!waitForAll && !picture.drawing.ready()) return false;
        try {
            if (upload(picture, picture.drawing.take())) {
                Placed& place = placed_.at(picture.key);
                place.filled = true;
                shown_[std::get<0>(picture.key)] = place;
            }
        } catch (const PictureError&) {
            // A drawer refusing it now leaves its place clear.
        }
        return true;
    });
    if (arrived == pending_.end()) return;
    pending_.erase(arrived, pending_.end());
    // The decoded pictures were the largest blocks the game frees; hand their pages back.
    malloc_trim(0);
}

std::pair<SpriteAtlas::Placed, glm::ivec2> SpriteAtlas::reserve(glm::ivec2 size, int channels) {
    std::optional<glm::ivec2> corner;
    Page* page = nullptr;
    for (Page& candidate : pages_)
        if (candidate.channels == channels && (corner = candidate.packer.place(size.x, size.y))) {
            page = &candidate;
            break;
        }
    if (!page) {
        // A picture larger than a page has a page of its own size.
        const glm::ivec2 pageSize = size.x > kPageSide || size.y > kPageSide ? size : glm::ivec2(kPageSide);
        pages_.push_back({createPage(pageSize, channels), channels, AtlasPacker(pageSize)});
        page = &pages_.back();
        corner = page->packer.place(size.x, size.y);
    }
    clearPlace(page->texture, *corner, size, page->packer.size(), channels);
    const glm::vec2 pageSize(page->packer.size());
    return {{page->texture, glm::vec4(glm::vec2(*corner) / pageSize, glm::vec2(*corner + size) / pageSize)},
            *corner};
}

bool SpriteAtlas::upload(const Pending& picture, const Bitmap& bitmap) {
    if (bitmap.width != picture.size.x || bitmap.height != picture.size.y ||
        bitmap.channels != picture.channels || bitmap.pixels.size() != bitmap.bytes())
        return false;
    glBindTexture(GL_TEXTURE_2D, picture.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, picture.corner.x, picture.corner.y, bitmap.width, bitmap.height,
                    format(bitmap.channels), GL_UNSIGNED_BYTE, bitmap.pixels.data());
    return true;
}

}  // namespace engine
