#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/Text.h"

// Writes the objective sentence of the level in play into a label.
class StatmentHandler : public engine::Component {
    SNIPER_COMPONENT(StatmentHandler)

public:
    engine::Ref<engine::Text> textbox;

    void reflect(engine::FieldVisitor& v) override;
    void onCreated() override;
    void onEnable() override;

private:
    std::vector<std::string> AllObjective;
};
