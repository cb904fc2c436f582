#pragma once

#include <glm/glm.hpp>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Service.h"

namespace engine {

struct GuiRect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
};

enum class TextAnchor { UpperLeft, UpperCenter, MiddleLeft, MiddleCenter, LowerCenter };

struct GuiStyle {
    int fontSize = 14;
    glm::vec4 textColor{1.0f};
    TextAnchor alignment = TextAnchor::UpperLeft;
};

struct GuiSkin {
    GuiStyle label;
};

// The immediate-mode GUI: components draw labels and textures from their onGui
// hook. Everything drawn in the frame is recorded, so headless runs and tests
// can read it and the desktop backend draws it.
class Gui : public Service {
public:
    struct DrawnLabel {
        GuiRect rect;
        std::string text;
        GuiStyle style;
    };
    struct DrawnTexture {
        GuiRect rect;
        std::string sprite;
    };

    GuiSkin& skin() { return *current_; }
    // Makes the named skin current (created on first use from the default look).
    void useSkin(const std::string& name);
    void Label(const GuiRect& rect, const std::string& text);
    void DrawTexture(const GuiRect& rect, const std::string& sprite);

    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }
    void setScreenSize(int width, int height);
    // While hidden the window draws neither canvases nor GUI (a full-screen replay).
    bool overlayHidden() const { return overlayHidden_; }
    void setOverlayHidden(bool hidden) { overlayHidden_ = hidden; }

    void guiStarted() override { beginFrame(); }
    void beginFrame() {
        drawn_.clear();
        textures_.clear();
    }
    const std::vector<DrawnLabel>& drawn() const { return drawn_; }
    const std::vector<DrawnTexture>& textures() const { return textures_; }

private:
    std::map<std::string, GuiSkin> skins_{{"", GuiSkin{}}};
    GuiSkin* current_ = &skins_[""];
    std::vector<DrawnLabel> drawn_;
    std::vector<DrawnTexture> textures_;
    int width_ = 1280;
    int height_ = 720;
    bool overlayHidden_ = false;
};

}  // namespace engine
