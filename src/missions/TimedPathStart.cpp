/*
 * Sets a path mover and its animator going together, either from a timer begun in onStart or
 * through the bound Play operation. With IsStartWithTime off, no timer is set and only a call to
 * Play starts them.
 */
#include "missions/TimedPathStart.h"

#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/packages/PathMover.h"

void TimedPathStart::reflect(engine::FieldVisitor& v) {
    field(v, "IsStartWithTime", IsStartWithTime);
    field(v, "TimeToStart", TimeToStart, engine::kSeconds);
    v.operation("Play", &TimedPathStart::Play);
}

void TimedPathStart::onStart() {
    if (!IsStartWithTime) return;
    anim = gameObject().getComponent<engine::Animator>();
    invoke([this] { Play(); }, static_cast<float>(TimeToStart));
}

void TimedPathStart::Play() {
    // A binding may play it before the timed start took the animator.
    if (!anim) anim = gameObject().getComponent<engine::Animator>();
    if (auto* mover = gameObject().getComponent<engine::PathMover>()) mover->StartMove();
    if (anim) anim->SetBool("Run", true);
}
