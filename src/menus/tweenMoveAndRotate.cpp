/*
 * Starts three separate legs on the object when it starts, each with its own target and duration
 * taken from inherited fields, and each with a different loop mode.
 */
#include "menus/tweenMoveAndRotate.h"

#include "menus/IdleTween.h"

void tweenMoveAndRotate::onStart() {
    using idletween::Channel;
    idletween::start(gameObject(), Channel::Move, {xNew, yNew, zNew}, movingtime, engine::Loop::PingPong);
    idletween::start(gameObject(), Channel::Turn, {xNewRot, yNewRot, zNewRot}, rotatingtime,
                     engine::Loop::Restart);
    idletween::start(gameObject(), Channel::Scale, {xNewScl, yNewScl, zNewScl}, scalingtime,
                     engine::Loop::None);
}
