/*
 * Spawns random templates at random ground points while a player is near, or regardless of players
 * when PlayerEnter is off. Each update refreshes the activity flag, then the living count, and
 * then asks ready(), which depends on that fresh count. The template for the next spawn is drawn
 * in advance, at start and after each spawn, so ready() can check it before spawn() uses it.
 */
#include "combat/EnemySpawner.h"

#include <glm/gtx/norm.hpp>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"

using engine::field;

namespace {
constexpr float kGroundRayLength = 1000.0f;

// Half the box size, truncated toward zero, as the bound of a whole-unit offset.
int halfExtent(float size) { return static_cast<int>(size * 0.5f); }
}  // namespace

void EnemySpawner::reflect(engine::FieldVisitor& v) {
    field(v, "Objectman", Objectman);
    field(v, "TimeSpawn", TimeSpawn, engine::kSeconds);
    // Every spawned copy stays, so the count bounds the memory it takes.
    field(v, "MaxObject", MaxObject, engine::within(0, 1000));
    field(v, "PlayerTag", PlayerTag);
    field(v, "PlayerEnter", PlayerEnter);
    field(v, "OnActive", OnActive);
}

void EnemySpawner::onStart() {
    indexSpawn = engine().random().range(0, static_cast<int>(Objectman.size()));
    // Starting the clock here makes the first spawn wait a full TimeSpawn too.
    timetemp = engine().time().time();
}

void EnemySpawner::onUpdate() {
    OnActive = !PlayerEnter || playerNear();
    if (!OnActive) return;
    ObjectsNumber = countLiving();
    if (!ready(engine().time().time())) return;
    spawn();
}

// The radius is the full x scale, while spawn offsets reach only half of it: a scale of 10 detects
// players within 10 but spawns within 5 on x. Squared distances avoid a square root, and a player
// exactly on the radius is outside.
bool EnemySpawner::playerNear() const {
    const glm::vec3 centre = transform().position();
    const float radius = transform().localScale.x;
    for (const engine::GameObject* player : engine().findAllWithTag(PlayerTag))
        if (glm::distance2(player->transform().position(), centre) < radius * radius) return true;
    return false;
}

int EnemySpawner::countLiving() const {
    int living = 0;
    for (const engine::Ref<engine::GameObject>& entry : spawnList)
        if (entry) ++living;
    return living;
}

bool EnemySpawner::ready(double now) const {
    // An empty Objectman has no valid index, so this test keeps spawn() from reading past the
    // list.
    const bool templateThere = indexSpawn >= 0 && indexSpawn < static_cast<int>(Objectman.size()) &&
                               Objectman[indexSpawn] != nullptr;
    return templateThere && ObjectsNumber < MaxObject && now > timetemp + TimeSpawn;
}

glm::vec3 EnemySpawner::candidatePoint() {
    const glm::vec3 size = transform().localScale;
    const int halfX = halfExtent(size.x);
    const int halfZ = halfExtent(size.z);
    engine::Random& random = engine().random();
    const float x = static_cast<float>(random.range(-halfX, halfX));
    const float z = static_cast<float>(random.range(-halfZ, halfZ));
    return transform().position() + glm::vec3(x, 0.0f, z);
}

void EnemySpawner::spawn() {
    // Counted from the actual spawn, not from when it was due, so a delay does not lead to a burst
    // of catch-up spawns.
    timetemp = engine().time().time();
    const glm::vec3 point = DetectGround(candidatePoint());
    engine::GameObject& spawnedObject = engine().instantiate(Objectman[indexSpawn]);
    spawnedObject.transform().setPosition(point);
    spawnedObject.transform().setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    spawnList.emplace_back(&spawnedObject);
    indexSpawn = engine().random().range(0, static_cast<int>(Objectman.size()));
}

glm::vec3 EnemySpawner::DetectGround(const glm::vec3& position) {
    const auto hit =
        engine().service<engine::PhysicsWorld>().raycast(position, {0.0f, -1.0f, 0.0f}, kGroundRayLength);
    // With nothing below within the ray's length, the copy appears at the height of the spawner.
    return hit ? hit->point : position;
}
