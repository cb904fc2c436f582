#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneLoader.h"

namespace engine {
class Prefab;
}

// Places opponent templates on its spawn points, one per point in turn,
// each time it becomes active; the turn carries over between activations.
class EnemyManger : public engine::Component {
    SNIPER_COMPONENT(EnemyManger)

public:
    static engine::Ref<EnemyManger> instence;
    // Puts the class-wide values back as a fresh launch finds them.
    static void resetClassWideState();

    std::vector<std::shared_ptr<const engine::Prefab>> enemy;
    std::vector<engine::Ref<engine::GameObject>> Spawnpoint;

    void reflect(engine::FieldVisitor& v) override;
    void onStart() override;
    void onEnable() override;

private:
    void place(const engine::GameObject& point);

    int enemyCounter = 0;
};
