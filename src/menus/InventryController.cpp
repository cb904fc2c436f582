/*
 * Fills the inventory's slots from the gun table and routes its buttons to other scenes. onEnable
 * settles ownership and refreshes the currency labels, while onStart walks the slots and gives
 * each one the gun with the same index. The scene buttons all pass through open, which plays the
 * click and loads the target behind the Loading object.
 */
#include "menus/InventryController.h"

#include "menus/MenuLinks.h"
#include "menus/MenuLoad.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "profile/PlayerPrefManager.h"

using engine::field;

namespace {

const char* const kMainMenu = "2 - MainMenu";
const char* const kGunSelection = "5 - GunSelection";
const char* const kShop = "7 - Shop";

std::string text(int value) { return std::to_string(value); }

}  // namespace

void InventryController::reflect(engine::FieldVisitor& v) {
    field(v, "Gun", Gun, engine::atLeast(1));
    field(v, "guns", guns);
    field(v, "gold", gold);
    field(v, "money", money);
    field(v, "Loading", Loading);
    v.operation("OnBAckBtnClick", &InventryController::OnBAckBtnClick);
    v.operation("OnMissionClick", &InventryController::OnMissionClick);
    v.operation("OnGunSelectionClick", &InventryController::OnGunSelectionClick);
    v.operation("OnShopClick", &InventryController::OnShopClick);
    v.operation("PrivacyPolicyBtn", &InventryController::PrivacyPolicyBtn);
    v.operation("setPriceAndGold", &InventryController::setPriceAndGold);
}

void InventryController::onEnable() {
    buttonSound.lookUp(engine());
    // Ownership is settled in the table here because onStart asks the same table which guns are
    // owned and which one is equipped.
    if (GunTable* table = guns.get()) table->settleOwnership();
    setPriceAndGold();
}

// A slot past the table's end has no gun to show and is hidden; the equipped gun is the one the levels
// play, so a "CurrentGun" outside the table badges gun 0 when it is owned.
void InventryController::onStart() {
    const GunTable* table = guns.get();
    if (!table) return;
    const int equipped = table->equipped();
    // The loop runs over the slots, not the guns, and skips an empty slot reference without
    // shifting the others, so slot i keeps standing for gun i.
    for (std::size_t i = 0; i < Gun.size(); ++i) {
        InventoryItem* slot = Gun[i].get();
        if (!slot) continue;
        const int n = static_cast<int>(i);
        const GunEntry* gun = table->entry(n);
        // Set both ways, so a slot that was hidden comes back when the table has a gun for it.
        slot->gameObject().setActive(gun != nullptr);
        if (!gun) continue;
        slot->show(*gun, table->owned(n), n == equipped);
    }
    // With 8 slots and 10 guns, guns 8 and 9 have nowhere to appear, and this line in the log is
    // the only sign of it. The opposite case needs no message, since surplus slots are hidden
    // above.
    if (table->count() > static_cast<int>(Gun.size()))
        engine().log().write("The inventory has " + text(static_cast<int>(Gun.size())) + " slots for " +
                             text(table->count()) + " guns; the last guns are not shown");
}

void InventryController::OnBAckBtnClick() { open(kMainMenu); }
void InventryController::OnMissionClick() { open(kMainMenu); }
void InventryController::OnGunSelectionClick() { open(kGunSelection); }
void InventryController::OnShopClick() { open(kShop); }

void InventryController::open(const std::string& scene) {
    playButton();
    menus::loadBehind(*this, Loading.get(), scene);
}

void InventryController::PrivacyPolicyBtn() {
    playButton();
    menus::openLink(engine(), menus::Link::PrivacyPolicy);
}

// Each list is written whole: a screen with fewer money labels than gold labels leaves none stale.
void InventryController::setPriceAndGold() {
    // Empty references in either list are skipped, so a label may be left unset without disturbing
    // the rest.
    for (const auto& label : gold)
        if (label) label->text = text(PlayerPrefManager::GetGold());
    for (const auto& label : money)
        if (label) label->text = text(PlayerPrefManager::GetMoney());
}
