/*
 * Turns the arrival of an object with one of three tags into a loss with the cause TargetEscaped.
 */
#include "level/GameFailedCaller.h"

#include <array>
#include <string_view>

#include "level/LevelManager.h"
#include "platform/core/GameObject.h"
#include "profile/GameManager.h"

using engine::field;

namespace {

constexpr std::array<std::string_view, 3> kFailingTags{"Zombie", "Car", "Enemy"};

// Stops at the first matching tag; an object with none of them is ignored by the trigger.
bool failsTheLevel(const engine::GameObject& other) {
    for (std::string_view tag : kFailingTags)
        if (other.compareTag(tag)) return true;
    return false;
}

}  // namespace

void GameFailedCaller::reflect(engine::FieldVisitor& v) {
    field(v, "color1", color1, engine::kUnit);
    field(v, "color2", color2, engine::kUnit);
    field(v, "color3", color3, engine::kUnit);
}

void GameFailedCaller::onTriggerEnter(engine::GameObject& other) {
    if (!failsTheLevel(other)) return;
    // The manager records the cause and runs its end check, while the fallback only writes the
    // status text.
    if (LevelManager* level = LevelManager::_instance.get())
        level->reportLoss(LossCause::TargetEscaped);
    else
        GameManager::Instance().GameStatus = "Loose";
}

float GameFailedCaller::GetHandleSize(const glm::vec3& /*position*/) const { return 1.0f; }
