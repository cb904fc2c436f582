#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/ui/Gui.h"

struct ImDrawList;
struct ImFont;

namespace engine {

class DebugLog;
class SpriteAtlas;
class Window;

// Dear ImGui set up for drawing only: one frame's shapes and text go into the
// background draw list in screen pixels and are rendered over the 3D picture.
// Text uses DejaVu Sans, read once and baked at a few sizes; other sizes scale
// from the nearest larger one. The atlas pixels live only on the GPU.
class GuiRenderer {
public:
    static constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // The window size the game's onGui layouts are written for.
    static constexpr glm::vec2 kReferenceScreen{1280.0f, 720.0f};

    GuiRenderer(Window& window, DebugLog& log);
    ~GuiRenderer();
    GuiRenderer(const GuiRenderer&) = delete;
    GuiRenderer& operator=(const GuiRenderer&) = delete;

    void beginFrame();
    void endFrame();
    ImDrawList& drawList() const;
    unsigned fontTexture() const { return fontTexture_; }

    // Wrapped to the rect's width; each line placed by the alignment. An outlined
    // text gets a rim of the contrasting shade so it reads on any background.
    void drawText(const GuiRect& rect, const std::string& text, float pixelSize, const glm::vec4& color,
                  TextAnchor alignment, bool outlined = true) const;
    // What the game's onGui hooks recorded: textures (as sprites), then labels
    // over them, grown with the window by guiScale.
    void drawRecorded(const Gui& gui, SpriteAtlas& sprites) const;

    // The factor by which a window outgrows the reference size, keeping its shape.
    static float guiScale(const glm::vec2& screen);
    // The rect grown by scale; on each axis it keeps to the edge or the middle it
    // is nearest, its offset from there grown too (a centred rect stays centred, a
    // corner one keeps to its corner). An axis the rect fills is left as it is.
    static GuiRect scaled(const GuiRect& rect, const glm::vec2& screen, float scale);
    // Black for light ink, white for dark ink, at the ink's opacity.
    static glm::vec4 outlineFor(const glm::vec4& ink);

private:
    ImFont* font(float pixelSize) const;

    void uploadFontAlpha();

    unsigned fontTexture_ = 0;
    std::vector<std::pair<float, ImFont*>> fonts_;
};

}  // namespace engine
