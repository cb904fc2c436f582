#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/SceneLoader.h"

namespace engine {
class Prefab;
}

// Repeats a muzzle effect at its fire point; the copies are left to remove themselves.
class Firing : public engine::Component {
    SNIPER_COMPONENT(Firing)

public:
    engine::Ref<engine::GameObject> firePoint;
    std::shared_ptr<const engine::Prefab> effectToSpawn;

    void reflect(engine::FieldVisitor& v) override;
    void onStart() override;

    void play();
};
