#pragma once

#include <glm/glm.hpp>

#include "platform/packages/TweenSystem.h"

namespace engine {
class GameObject;
}

// The menus' idle animations: one linear leg of a move, turn or scale of an object's own placement on the
// unscaled clock, so a paused game still animates its menus. A leg of no time lands on its target and
// holds there instead of looping once a frame.
namespace idletween {

enum class Channel { Move, Turn, Scale };

engine::TweenId start(engine::GameObject& object, Channel channel, const glm::vec3& to, float seconds,
                      engine::Loop loop);

}  // namespace idletween
