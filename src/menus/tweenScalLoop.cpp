/*
 * Loads a target scale and a duration, then starts one back-and-forth scale leg on the object.
 * Each target axis must lie within -10000 to 10000.
 */
#include "menus/tweenScalLoop.h"

#include "menus/IdleTween.h"
#include "platform/core/Limits.h"

void tweenScalLoop::reflect(engine::FieldVisitor& v) {
    using engine::field;
    field(v, "xNewScl", xNewScl, engine::within(-1.0e4, 1.0e4));
    field(v, "yNewScl", yNewScl, engine::within(-1.0e4, 1.0e4));
    field(v, "zNewScl", zNewScl, engine::within(-1.0e4, 1.0e4));
    field(v, "scalingtime", scalingtime, engine::kSeconds);
}

void tweenScalLoop::onStart() {
    idletween::start(gameObject(), idletween::Channel::Scale, {xNewScl, yNewScl, zNewScl}, scalingtime,
                     engine::Loop::PingPong);
}
