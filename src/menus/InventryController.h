#pragma once

#include <string>
#include <vector>

#include "combat/GunTable.h"
#include "menus/InventoryItem.h"
#include "platform/core/Component.h"
#include "platform/ui/Text.h"
#include "profile/ButtonSoundLookup.h"

// The inventory "6 - Inventry": a slot per gun of the gun table, in its order, owned, equipped or locked
// as the profile says. It only reads the profile; guns are bought and equipped in the showroom.
class InventryController : public engine::Component {
    SNIPER_COMPONENT(InventryController)

public:
    // Slot i stands for gun i of the table.
    std::vector<engine::Ref<InventoryItem>> Gun;
    engine::Ref<GunTable> guns;
    std::vector<engine::Ref<engine::Text>> gold;
    std::vector<engine::Ref<engine::Text>> money;
    engine::Ref<engine::GameObject> Loading;

    void reflect(engine::FieldVisitor& v) override;
    void onEnable() override;
    void onStart() override;

    void OnBAckBtnClick();
    void OnMissionClick();
    void OnGunSelectionClick();
    void OnShopClick();
    void PrivacyPolicyBtn();
    void setPriceAndGold();

private:
    void open(const std::string& scene);
    void playButton() const { buttonSound.playButton(); }

    ButtonSoundLookup buttonSound;
};
