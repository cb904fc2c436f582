#pragma once

#include <array>
#include <cstddef>
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Engine.h"

struct ImDrawList;

namespace engine {

class Renderer;

// A stand-in scene drawn through the renderer one kind of thing at a time while a scene loads, so
// that the GL driver builds the programs and the state variants of each pass then, and not inside
// the level's first played frame (a software driver spends tens of milliseconds on each). Every
// step draws the kinds of the steps before it and one more, so each pays for its newcomer only; a
// frame ends after a kind the driver had to build, and goes on while it finds them kept. The
// canvas's texture kinds follow, drawn at the faintest tint into the frame's own GUI.
class RenderRehearsal {
public:
    RenderRehearsal() = default;
    ~RenderRehearsal();
    RenderRehearsal(const RenderRehearsal&) = delete;
    RenderRehearsal& operator=(const RenderRehearsal&) = delete;

    // The next kinds at this quality, drawn into a corner of the window's frame that the frame's own
    // drawing then covers, or the canvas kinds asked of drawGui; true once every kind has been drawn.
    bool step(Renderer& renderer, GraphicsQuality quality);
    // Draws the canvas kind a step asked for, if any, with the font's texture among them.
    void drawGui(ImDrawList& list, unsigned fontTexture);

private:
    // The programs (0), or the stand-in scene with its first `kinds` kinds.
    void drawKind(Renderer& renderer, GraphicsQuality quality, std::size_t kinds);

    std::array<std::size_t, 3> drawn_{};  // steps taken, by quality
    bool building_ = false;               // the driver built the last scene kind drawn
    std::size_t guiDrawn_ = 0;
    bool guiAsked_ = false;
    std::vector<unsigned> pages_;  // stand-ins of the sprite atlas's kinds of page
};

}  // namespace engine
