#pragma once

#include "platform/core/Component.h"

// Keeps its object (a camera, say) at a fixed offset from a zombie, or from the
// protected character after a failure, looking at it.
class LookAtEnemey : public engine::Component {
    SNIPER_COMPONENT(LookAtEnemey)

public:
    engine::Ref<engine::GameObject> zombie;
    bool isfailed = false;

    void reflect(engine::FieldVisitor& v) override;
    void onStart() override;
    void onUpdate() override;
};
