/*
 * Records labels and textures in draw order, each label with a copy of the style current at that
 * moment, so later skin changes leave it alone.
 */
#include "platform/ui/Gui.h"

namespace engine {

void Gui::useSkin(const std::string& name) {
    auto it = skins_.find(name);
    if (it == skins_.end()) it = skins_.emplace(name, skins_[""]).first;
    // Map entries keep their address when others are added, so this pointer stays valid.
    current_ = &it->second;
}

void Gui::Label(const GuiRect& rect, const std::string& text) {
    drawn_.push_back({rect, text, current_->label});
}

void Gui::DrawTexture(const GuiRect& rect, const std::string& sprite) { textures_.push_back({rect, sprite}); }

void Gui::setScreenSize(int width, int height) {
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
}

}  // namespace engine
