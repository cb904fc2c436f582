/*
 * Builds the options shared by the menu animations and hands the leg to the tween system of the
 * object's engine, returning its id to the caller.
 */
#include "menus/IdleTween.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace idletween {

engine::TweenId start(engine::GameObject& object, Channel channel, const glm::vec3& to, float seconds,
                      engine::Loop loop) {
    engine::TweenOptions options;
    options.ease = engine::Ease::Linear;
    options.loop = seconds > 0.0f ? loop : engine::Loop::None;
    options.clock = engine::Clock::Unscaled;
    engine::TweenSystem& tweens = object.engine().service<engine::TweenSystem>();
    switch (channel) {
        case Channel::Move:
            return tweens.moveTo(object, to, seconds, engine::Space::Local, options);
        case Channel::Turn:
            return tweens.rotateTo(object, to, seconds, engine::Space::Local, options);
        case Channel::Scale:
            // Scale leaves the switch to reach the final return, which also gives the function a
            // result on every path.
            break;
    }
    return tweens.scaleTo(object, to, seconds, engine::Space::Local, options);
}

}  // namespace idletween
