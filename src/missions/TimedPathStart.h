#pragma once

#include "platform/core/Component.h"

namespace engine {
class Animator;
}

// The game's timed start of a scripted runner: beside the object's PathMover, when
// IsStartWithTime is set, TimeToStart seconds of game time after its first frame it Plays:
// the mover sets off, then the object's animator runs. Either one missing is skipped.
class TimedPathStart : public engine::Component {
    SNIPER_COMPONENT(TimedPathStart)

public:
    bool IsStartWithTime = false;
    int TimeToStart = 0;

    void reflect(engine::FieldVisitor& v) override;
    void onStart() override;
    void Play();

private:
    engine::Ref<engine::Animator> anim;
};
