#pragma once

#include "platform/core/Component.h"
#include "platform/ui/Text.h"

// A label on its own object that shows the profile's money, gold or player name and follows every
// change announced through Data's value-update event while it is active.
class UpdateValues : public engine::Component {
    SNIPER_COMPONENT(UpdateValues)

public:
    bool isCash = false;
    bool isCoin = false;
    bool isName = false;

    void reflect(engine::FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    void CHangeValue();

private:
    void unsubscribe();

    engine::Ref<engine::Text> currenttext;
    int subscription_ = 0;
};
