#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/ui/Text.h"

// A short line on screen for a few seconds of unscaled time, for a button whose screen is not there yet:
// the press is answered and the player stays where they are.
class MenuNotice : public engine::Component {
    SNIPER_COMPONENT(MenuNotice)

public:
    engine::Ref<engine::GameObject> box;
    engine::Ref<engine::Text> label;
    float seconds = 3.0f;

    void reflect(engine::FieldVisitor& v) override;
    void Show(const std::string& text);
    bool showing() const;
};
