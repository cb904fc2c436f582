#include "platform/packages/ActionCamera.h"

#include "platform/core/Engine.h"

namespace engine {

void ActionCamera::reflect(FieldVisitor& v) { field(v, "lookAt", lookAt, Need::Optional); }

void ActionCamera::onLateUpdate() {
    if (GameObject* target = lookAt.get()) transform().lookAt(target->transform().position());
}

ActionCamera* ActionCamera::find(Engine& engine) {
    const auto cameras = engine.findObjectsOfType<ActionCamera>();
    return cameras.empty() ? nullptr : cameras.front();
}

}  // namespace engine
