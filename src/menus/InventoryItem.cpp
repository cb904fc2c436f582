/*
 * Maps the two flags of a slot onto its picture, button and markers. At most one marker is on: an
 * owned gun shows Equiped or Equipe, and a gun that is not owned shows neither, even if it is
 * passed as equipped.
 */
#include "menus/InventoryItem.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"

using engine::field;

namespace {
// Called as ::show below, because inside the class the plain name finds the member function
// instead.
void show(const engine::Ref<engine::GameObject>& object, bool on) {
    if (engine::GameObject* o = object.get()) o->setActive(on);
}
}  // namespace

void InventoryItem::reflect(engine::FieldVisitor& v) {
    field(v, "SlotImage", SlotImage);
    field(v, "lockImage", lockImage);
    field(v, "Equipe", Equipe);
    field(v, "Equiped", Equiped);
    field(v, "gunName", gunName, engine::Need::Optional);
}

void InventoryItem::show(const GunEntry& gun, bool owned, bool equipped) {
    if (engine::Image* picture = SlotImage.get()) {
        picture->sprite = owned ? gun.picture : lockImage;
        if (auto* button = picture->gameObject().getComponent<engine::Button>()) button->interactable = owned;
    }
    ::show(Equiped, owned && equipped);
    ::show(Equipe, owned && !equipped);
    if (gunName) gunName->text = gun.Name;
}
