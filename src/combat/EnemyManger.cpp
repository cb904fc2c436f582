/*
 * Copies opponent templates onto the spawn points at each enabling, and keeps the first started
 * instance in a class-wide reference.
 */
#include "combat/EnemyManger.h"

#include "platform/core/ClassWideState.h"
#include "platform/core/Engine.h"

using engine::field;

engine::Ref<EnemyManger> EnemyManger::instence;

void EnemyManger::resetClassWideState() { instence = nullptr; }

namespace {
const engine::ClassWideState::Owner kClassWideState(&EnemyManger::resetClassWideState);
}  // namespace

void EnemyManger::reflect(engine::FieldVisitor& v) {
    field(v, "enemy", enemy);
    field(v, "Spawnpoint", Spawnpoint);
}

void EnemyManger::onStart() {
    if (!instence) instence = this;
}

void EnemyManger::onEnable() {
    for (const engine::Ref<engine::GameObject>& point : Spawnpoint)
        if (const engine::GameObject* p = point.get()) place(*p);
}

// Past the last template the turn restarts, and that point stays empty.
void EnemyManger::place(const engine::GameObject& point) {
    // With two templates and four points, the first two points are filled, the third only resets
    // the counter and the fourth gets template 0.
    if (enemyCounter >= static_cast<int>(enemy.size())) {
        enemyCounter = 0;
        return;
    }
    // An empty template slot still uses up its turn, so its point stays bare.
    if (const auto& chosen = enemy[enemyCounter]) {
        engine::GameObject& spawned = engine().instantiate(chosen);
        spawned.transform().setPosition(point.transform().position());
        spawned.transform().setRotation(point.transform().rotation());
    }
    ++enemyCounter;
}
