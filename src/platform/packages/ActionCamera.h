#pragma once

#include "platform/core/Component.h"

namespace engine {

class GameObject;

// The camera that follows the action: while its look-at slot holds an object,
// it turns to face it after every update.
class ActionCamera : public Component {
    SNIPER_COMPONENT(ActionCamera)

public:
    Ref<GameObject> lookAt;

    void reflect(FieldVisitor& v) override;
    void onLateUpdate() override;

    // The first action camera on an active object, if any.
    static ActionCamera* find(Engine& engine);
};

}  // namespace engine
