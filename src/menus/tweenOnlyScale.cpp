#include "menus/tweenOnlyScale.h"

#include "menus/IdleTween.h"
#include "platform/core/Limits.h"

void tweenOnlyScale::reflect(engine::FieldVisitor& v) {
    using engine::field;
    field(v, "xNewScl", xNewScl, engine::within(-1.0e4, 1.0e4));
    field(v, "yNewScl", yNewScl, engine::within(-1.0e4, 1.0e4));
    field(v, "zNewScl", zNewScl, engine::within(-1.0e4, 1.0e4));
    field(v, "scalingtime", scalingtime, engine::kSeconds);
    field(v, "Istrue", Istrue);
}

// Both legs read the same start scale, so the pulse plays over the one-shot and outlasts it.
void tweenOnlyScale::onStart() {
    const glm::vec3 to{xNewScl, yNewScl, zNewScl};
    idletween::start(gameObject(), idletween::Channel::Scale, to, scalingtime, engine::Loop::None);
    if (Istrue)
        idletween::start(gameObject(), idletween::Channel::Scale, to, scalingtime, engine::Loop::PingPong);
}
