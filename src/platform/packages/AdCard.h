#pragma once

#include "platform/core/Component.h"
#include "platform/packages/AdService.h"

namespace engine {

class Button;
class Text;

// The root of an advert card's template: its close button calls Close, and the advert service writes its
// count or lock into `countdown` and wakes `closeButton` when it may be pressed.
class AdCard : public Component {
    SNIPER_COMPONENT(AdCard)

public:
    std::string kind = "interstitial";  // banner, interstitial or rewarded
    Ref<Text> countdown;
    Ref<Button> closeButton;

    void reflect(FieldVisitor& v) override;
    void Close();
    AdKind adKind() const;
};

}  // namespace engine
