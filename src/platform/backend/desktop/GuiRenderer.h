#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/ui/Gui.h"

struct ImDrawList;
struct ImFont;

namespace engine {

class DebugLog;
class Window;

// Dear ImGui set up for drawing only: one frame's shapes and text go into the
// background draw list in screen pixels and are rendered over the 3D picture.
// Text uses DejaVu Sans, loaded at a ladder of sizes and scaled from the
// nearest.
class GuiRenderer {
public:
    static constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    GuiRenderer(Window& window, DebugLog& log);
    ~GuiRenderer();
    GuiRenderer(const GuiRenderer&) = delete;
    GuiRenderer& operator=(const GuiRenderer&) = delete;

    void beginFrame();
    void endFrame();
    ImDrawList& drawList() const;

    // Wrapped to the rect's width; each line placed by the alignment.
    void drawText(const GuiRect& rect, const std::string& text, float pixelSize, const glm::vec4& color,
                  TextAnchor alignment) const;
    // What the game's onGui hooks recorded: textures (as sprites), then labels over them.
    void drawRecorded(const Gui& gui) const;

private:
    ImFont* font(float pixelSize) const;

    std::vector<std::pair<float, ImFont*>> fonts_;
};

}  // namespace engine
