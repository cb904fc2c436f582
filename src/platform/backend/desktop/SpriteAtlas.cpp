#include "platform/backend/desktop/SpriteAtlas.h"

#include <imgui.h>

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

// A page starts transparent, so the gaps between pictures filter to nothing.
unsigned createTexture(glm::ivec2 size) {
    const std::vector<std::uint8_t> clear(static_cast<std::size_t>(size.x) * size.y * 4, 0);
    unsigned texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, clear.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

void plainBox(ImDrawList& list, const CanvasRect& r, ImU32 color) {
    list.AddRectFilled({r.x, r.y}, {r.x + r.width, r.y + r.height}, color,
                       std::min(r.width, r.height) * 0.2f);
}

int pixels(float length) { return std::max(1, static_cast<int>(std::lround(length))); }

}  // namespace

SpriteAtlas::~SpriteAtlas() { clear(); }

void SpriteAtlas::beginFrame(const glm::ivec2& screen) {
    if (screen != screen_ || pages_.size() > kMaxPages) clear();
    screen_ = screen;
}

void SpriteAtlas::clear() {
    for (const Page& page : pages_) glDeleteTextures(1, &page.texture);
    pages_.clear();
    placed_.clear();
}

void SpriteAtlas::draw(ImDrawList& list, const std::string& name, const CanvasRect& rect,
                       const glm::vec4& color, float scale, float fillAmount) {
    const float fill = std::clamp(fillAmount, 0.0f, 1.0f);
    if (fill <= 0.0f || rect.width <= 0.0f || rect.height <= 0.0f) return;
    const ImU32 tint = ImGui::ColorConvertFloat4ToU32(ImVec4(color.r, color.g, color.b, color.a));
    list.PushClipRect({rect.x, rect.y}, {rect.x + rect.width * fill, rect.y + rect.height}, true);
    const Sprite* sprite = name.empty() ? nullptr : shelf_.find(name);
    if (!sprite) {
        plainBox(list, rect, tint);
    } else if (sprite->sliced()) {
        const glm::vec2 size = sprite->picture->size();
        const Placed& at = placed(name, *sprite, {pixels(size.x * scale), pixels(size.y * scale)});
        const glm::vec4 shares = sprite->slices / glm::vec4(size, size);
        const glm::vec2 span(at.uv.z - at.uv.x, at.uv.w - at.uv.y);
        for (const SliceCell& cell :
             NineSlice::cells({rect.x, rect.y, rect.width, rect.height}, sprite->slices * scale, shares)) {
            const glm::vec4 uv =
                glm::vec4(at.uv.x, at.uv.y, at.uv.x, at.uv.y) + cell.uv * glm::vec4(span, span);
            list.AddImage(textureId(at.texture), {cell.rect.x, cell.rect.y},
                          {cell.rect.x + cell.rect.z, cell.rect.y + cell.rect.w}, {uv.x, uv.y}, {uv.z, uv.w},
                          tint);
        }
    } else {
        const Placed& at = placed(name, *sprite, {pixels(rect.width), pixels(rect.height)});
        list.AddImage(textureId(at.texture), {rect.x, rect.y}, {rect.x + rect.width, rect.y + rect.height},
                      {at.uv.x, at.uv.y}, {at.uv.z, at.uv.w}, tint);
    }
    list.PopClipRect();
}

const SpriteAtlas::Placed& SpriteAtlas::placed(const std::string& name, const Sprite& sprite,
                                               glm::ivec2 size) {
    // A bitmap has one size of its own, whatever size it is drawn at.
    if (!sprite.picture->scalable()) size = glm::ivec2(0);
    const Key key{name, size.x, size.y};
    if (auto it = placed_.find(key); it != placed_.end()) return it->second;
    return placed_.emplace(key, upload(sprite.picture->render(size.x, size.y))).first->second;
}

SpriteAtlas::Placed SpriteAtlas::upload(const Bitmap& bitmap) {
    const glm::ivec2 size(bitmap.width, bitmap.height);
    std::optional<glm::ivec2> corner;
    Page* page = nullptr;
    for (Page& candidate : pages_)
        if ((corner = candidate.packer.place(size.x, size.y))) {
            page = &candidate;
            break;
        }
    if (!page) {
        // A picture larger than a page has a page of its own size.
        const glm::ivec2 pageSize = size.x > kPageSide || size.y > kPageSide ? size : glm::ivec2(kPageSide);
        pages_.push_back({createTexture(pageSize), AtlasPacker(pageSize)});
        page = &pages_.back();
        corner = page->packer.place(size.x, size.y);
    }
    glBindTexture(GL_TEXTURE_2D, page->texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, corner->x, corner->y, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE,
                    bitmap.rgba.data());
    const glm::vec2 pageSize(page->packer.size());
    return {page->texture, glm::vec4(glm::vec2(*corner) / pageSize, glm::vec2(*corner + size) / pageSize)};
}

}  // namespace engine
