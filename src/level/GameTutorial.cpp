/*
 * Shows instructions in order and accepts an action only when its number equals x, the one
 * expected next. onStart shows entry 0 and raises x to 1; accepting action 1 hides entry 0, and
 * afterAction shows entry 1 three seconds later.
 */
#include "level/GameTutorial.h"

#include "level/LevelManager.h"
#include "platform/core/Engine.h"

using engine::field;

namespace {

constexpr float kPauseBetweenInstructions = 3.0f;

void show(const engine::Ref<engine::GameObject>& object, bool on) {
    if (engine::GameObject* o = object.get()) o->setActive(on);
}

}  // namespace

void GameTutorial::reflect(engine::FieldVisitor& v) {
    field(v, "Instruction", Instruction);
    field(v, "MsgPanel", MsgPanel);
}

void GameTutorial::onStart() {
    showStep(0);
    x += 1;
}

void GameTutorial::showStep(int index) {
    show(MsgPanel, true);
    if (index >= 0 && index < static_cast<int>(Instruction.size()))
        show(Instruction[static_cast<std::size_t>(index)], true);
    nextMsg = true;
}

void GameTutorial::ShowInstruction(int count) {
    // nextMsg stays false from an accepted action until the next step appears, so actions during
    // that pause are dropped, as are numbers out of order.
    if (!nextMsg || count != x) return;
    x = count + 1;
    engine().time().setTimeScale(1.0f);
    show(MsgPanel, false);
    if (count >= 1 && count <= static_cast<int>(Instruction.size()))
        show(Instruction[static_cast<std::size_t>(count - 1)], false);
    nextMsg = false;
    startSequence(afterAction(count));
}

engine::Task GameTutorial::afterAction(int k) {
    co_await engine::WaitSeconds{kPauseBetweenInstructions};
    // With three instructions, k of 1 and 2 show entries 1 and 2, and k of 3 ends the tutorial.
    if (k != static_cast<int>(Instruction.size()))
        showStep(k);
    else
        completeObjective();
}

void GameTutorial::completeObjective() {
    engine::GameObject* controller = engine().findWithTag("GameController");
    LevelManager* level = controller ? controller->getComponent<LevelManager>() : nullptr;
    if (!level) return;
    // Lowered before the check, which counts a level as won only when no objectives are left.
    level->Objectives -= 1;
    level->OnLevelCheck();
}
