#pragma once

#include <glm/glm.hpp>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/pictures/AtlasPacker.h"
#include "platform/pictures/PictureFile.h"
#include "platform/ui/RectTransform.h"

struct ImDrawList;

namespace engine {

class PictureShelf;
struct Sprite;

// The sprites' pictures as the window draws them: each drawn at the pixel size it takes on
// screen (fitted into its rect keeping its shape; a sliced one at the size its borders
// take), packed onto shared texture pages and kept while that size is drawn. A picture not
// drawn before is drawn by a child process while frames go on, and shows a few frames later. A change of
// window size starts the pages afresh, as does an overflow of sizes no longer drawn.
class SpriteAtlas {
public:
    // A level's HUD fills about two 256-pixel pages of each kind; larger pages stood mostly empty.
    static constexpr int kPageSide = 256;
    static constexpr std::size_t kMaxPages = 16;

    // An empty page texture: 4 channels, or 2 for grey pictures.
    static unsigned createPage(glm::ivec2 size, int channels);

    explicit SpriteAtlas(PictureShelf& shelf) : shelf_(shelf) {}
    ~SpriteAtlas();
    SpriteAtlas(const SpriteAtlas&) = delete;
    SpriteAtlas& operator=(const SpriteAtlas&) = delete;

    void beginFrame(const glm::ivec2& screen);
    // Uploads the pictures whose drawing has arrived; the rest keep drawing beside the game and
    // their places stay clear until they arrive. `waitForAll` waits for every one, for a frame
    // that must show all it draws (a screenshot).
    void endFrame(bool waitForAll = false);
    // Draws a sprite into `rect` multiplied by `color`; fillAmount below 1 shows only its left
    // part. `scale` is the screen pixels of one picture unit, which sets a sliced picture's
    // borders. The empty name, and a sprite that cannot be drawn, draw a rounded box.
    void draw(ImDrawList& list, const std::string& name, const CanvasRect& rect, const glm::vec4& color,
              float scale, float fillAmount = 1.0f);

private:
    struct Page {
        unsigned texture;
        int channels;  // 4, or 2 for grey pictures
        AtlasPacker packer;
    };
    struct Placed {
        unsigned texture;
        glm::vec4 uv;         // u0, v0, u1, v1
        bool filled = false;  // its pixels are there by the time the frame is shown
    };
    using Key = std::tuple<std::string, int, int>;
    struct Pending {
        Key key;
        unsigned texture;
        glm::ivec2 corner;
        glm::ivec2 size;
        int channels;
        Drawing drawing;
    };

    const Placed& placed(const std::string& name, const Sprite& sprite, glm::ivec2 pixels);
    void drawSliced(ImDrawList& list, const std::string& name, const Sprite& sprite, const CanvasRect& rect,
                    unsigned tint, float scale);
    void drawFitted(ImDrawList& list, const std::string& name, const Sprite& sprite, const CanvasRect& rect,
                    const glm::vec4& color);
    std::pair<Placed, glm::ivec2> reserve(glm::ivec2 size, int channels);
    const Placed& shownFor(const std::string& name, const Placed& place) const;
    // False, leaving the place clear, for pixels not of the size and kind the place was given.
    bool upload(const Pending& picture, const Bitmap& bitmap);
    void clear();

    PictureShelf& shelf_;
    glm::ivec2 screen_{0};
    std::vector<Page> pages_;
    std::map<Key, Placed> placed_;
    std::map<std::string, Placed> shown_;  // by name, the last size whose pixels arrived
    std::vector<Pending> pending_;
};

}  // namespace engine
