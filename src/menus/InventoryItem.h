#pragma once

#include "combat/GunTable.h"
#include "platform/core/Component.h"
#include "platform/core/SpriteName.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// One slot of the inventory: the gun's picture when owned, the lock picture otherwise, and the markers of
// an owned gun, equipped or ready to equip. The picture's object carries the slot's button.
class InventoryItem : public engine::Component {
    SNIPER_COMPONENT(InventoryItem)

public:
    engine::Ref<engine::Image> SlotImage;
    engine::SpriteName lockImage;
    engine::Ref<engine::GameObject> Equipe;
    engine::Ref<engine::GameObject> Equiped;
    engine::Ref<engine::Text> gunName;

    void reflect(engine::FieldVisitor& v) override;

    // The gun's picture comes from the gun table, so a slot holds no copy of it.
    void show(const GunEntry& gun, bool owned, bool equipped);
};
