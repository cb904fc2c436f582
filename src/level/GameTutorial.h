#pragma once

#include <vector>

#include "platform/core/Component.h"

// Walks the player through a tutorial level one instruction at a time; the end
// of the last instruction completes one objective of the level controller.
class GameTutorial : public engine::Component {
    SNIPER_COMPONENT(GameTutorial)

public:
    std::vector<engine::Ref<engine::GameObject>> Instruction;
    engine::Ref<engine::GameObject> MsgPanel;

    void reflect(engine::FieldVisitor& v) override;
    void onStart() override;

    // Accepts the action numbered `count` when it belongs to the instruction on screen.
    void ShowInstruction(int count);

private:
    engine::Task afterAction(int k);
    void showStep(int index);
    void completeObjective();

    bool nextMsg = false;
    int x = 0;
};
