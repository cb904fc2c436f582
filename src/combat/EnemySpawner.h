#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneLoader.h"

namespace engine {
class Prefab;
}

// Spawns opponents on the ground inside its box (its scale) while a player is
// near, no more often than TimeSpawn and never above MaxObject living spawns.
class EnemySpawner : public engine::Component {
    SNIPER_COMPONENT(EnemySpawner)

public:
    std::vector<std::shared_ptr<const engine::Prefab>> Objectman;
    float TimeSpawn = 3.0f;
    int MaxObject = 10;
    std::string PlayerTag = "Player";
    bool PlayerEnter = true;
    bool OnActive = false;

    void reflect(engine::FieldVisitor& v) override;
    void onStart() override;
    void onUpdate() override;

    glm::vec3 DetectGround(const glm::vec3& position);

    const std::vector<engine::Ref<engine::GameObject>>& spawned() const { return spawnList; }
    int livingSpawns() const { return ObjectsNumber; }

private:
    bool playerNear() const;
    int countLiving() const;
    bool ready(double now) const;
    glm::vec3 candidatePoint();
    void spawn();

    double timetemp = 0.0;
    int indexSpawn = 0;
    std::vector<engine::Ref<engine::GameObject>> spawnList;
    int ObjectsNumber = 0;
};
