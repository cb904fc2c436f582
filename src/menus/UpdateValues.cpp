/*
 * Writes the profile's money, gold or name into the Text on the same object. Enabling subscribes
 * CHangeValue to Data's update event, and disabling or destroying drops that subscription; a
 * subscription_ of 0 means none is held, which makes repeated calls harmless.
 */
#include "menus/UpdateValues.h"

#include <string>

#include "platform/core/GameObject.h"
#include "profile/Data.h"
#include "profile/PlayerPrefManager.h"

void UpdateValues::reflect(engine::FieldVisitor& v) {
    field(v, "isCash", isCash);
    field(v, "isCoin", isCoin);
    field(v, "isName", isName);
    v.operation("CHangeValue", &UpdateValues::CHangeValue);
}

void UpdateValues::onEnable() {
    if (subscription_ == 0) {
        engine::Ref<UpdateValues> self(this);
        subscription_ = Data::SubscribeOnUpdateValue([self] {
            if (UpdateValues* label = self.get()) label->CHangeValue();
        });
    }
    // Updates raised while the label was disabled did not reach it, so the text is brought up to
    // date here.
    CHangeValue();
}

void UpdateValues::onDisable() { unsubscribe(); }
void UpdateValues::onDestroy() { unsubscribe(); }

void UpdateValues::unsubscribe() {
    if (subscription_ == 0) return;
    Data::UnsubscribeOnUpdateValue(subscription_);
    subscription_ = 0;
}

// With several flags set the last one written stays, as the labels were authored that way.
void UpdateValues::CHangeValue() {
    // Looked up on every call; an object without a Text is left alone.
    currenttext = gameObject().getComponent<engine::Text>();
    engine::Text* label = currenttext.get();
    if (!label) return;
    if (isCash) label->text = std::to_string(PlayerPrefManager::GetMoney());
    if (isCoin) label->text = std::to_string(PlayerPrefManager::GetGold());
    if (isName) label->text = PlayerPrefManager::GetName();
}
