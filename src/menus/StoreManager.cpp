/*
 * Runs a store screen: it labels the item buttons from loaded lists, routes their clicks, and
 * trades gold for amounts stored in the preferences. onStart wires the buttons, so a click reaches
 * PurchaseVirtualItem with the item's id or CurrencyPackClick with none. Both end in a message
 * panel and a redrawn gold count. While the component is enabled, a subscription to Data's update
 * event also redraws that count, and subscription_ holds its id, with 0 for none.
 */
#include "menus/StoreManager.h"

#include <string>

#include "menus/MenuLoad.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/PrefStore.h"
#include "platform/ui/Image.h"
#include "profile/Data.h"
#include "profile/PlayerPrefManager.h"
#include "profile/Saturating.h"

using engine::field;

namespace {

constexpr engine::Limits kItems = engine::within(0, 64);

std::string text(int value) { return std::to_string(value); }

// Returns the first child whose name matches, or null when there is none.
engine::GameObject* childNamed(engine::GameObject& parent, const char* name) {
    for (engine::GameObject* child : parent.children())
        if (child->name() == name) return child;
    return nullptr;
}

// Gives null when either the child or the component on it is missing, so a button lacking one part
// still gets its others filled.
template <class T>
T* part(engine::GameObject& button, const char* name) {
    engine::GameObject* child = childNamed(button, name);
    return child ? child->getComponent<T>() : nullptr;
}

// The button's children "Name", "Price" and "Icon" show the item.
void label(engine::Button* button, const std::string& name, const std::string& price,
           const engine::SpriteName& icon) {
    if (!button) return;
    engine::GameObject& object = button->gameObject();
    if (auto* text = part<engine::Text>(object, "Name")) text->text = name;
    if (auto* text = part<engine::Text>(object, "Price")) text->text = price;
    if (auto* image = part<engine::Image>(object, "Icon")) image->sprite = icon;
}

}  // namespace

void StoreManager::reflect(engine::FieldVisitor& v) {
    field(v, "VirtualItems", VirtualItems, kItems);
    field(v, "CurrencyItems", CurrencyItems, kItems);
    // Has to come after the VirtualItems field, since it walks the list that field fills.
    refuseMisnumberedItems(v);
    // Three entries cover the message indices 0 to 2 that showMessage is called with.
    field(v, "MessageDialogue", MessageDialogue, engine::atLeast(3));
    field(v, "Coins", Coins);
}

// A button sells the item its ItemID names, so an id off its place would sell another item.
void StoreManager::refuseMisnumberedItems(engine::FieldVisitor& v) {
    // For example, the entry at index 2 must carry ItemID 3, otherwise VirtualItems[2].ItemID is
    // refused.
    for (std::size_t i = 0; i < VirtualItems.size(); ++i)
        if (VirtualItems[i].ItemID != static_cast<int>(i) + 1)
            v.refuse(("VirtualItems[" + text(static_cast<int>(i)) + "].ItemID").c_str(),
                     "must be the item's place in the list from 1 (" + text(static_cast<int>(i) + 1) + ")");
}

// Gold an offer pays while the store is open shows at once.
void StoreManager::onEnable() {
    // A second subscription would overwrite the first id, and the first could then no longer be
    // removed.
    if (subscription_ != 0) return;
    engine::Ref<StoreManager> self(this);
    subscription_ = Data::SubscribeOnUpdateValue([self] {
        if (StoreManager* store = self.get()) store->refreshCoins();
    });
}

void StoreManager::onDisable() { unsubscribe(); }
void StoreManager::onDestroy() { unsubscribe(); }

void StoreManager::unsubscribe() {
    if (subscription_ == 0) return;
    Data::UnsubscribeOnUpdateValue(subscription_);
    subscription_ = 0;
}

void StoreManager::onStart() {
    engine::Ref<StoreManager> self(this);
    for (const VirtualItem& item : VirtualItems) {
        label(item.ItemButton.get(), item.Name, text(item.Price), item.Icon);
        // Copied out so that the listener keeps the number itself and not a reference into the
        // list.
        const int id = item.ItemID;
        if (engine::Button* button = item.ItemButton.get())
            button->onClick.addListener([self, id] {
                if (StoreManager* store = self.get()) store->PurchaseVirtualItem(id);
            });
    }
    for (const CurrencyItem& item : CurrencyItems) {
        label(item.ItemButton.get(), item.Name, item.Price, item.Icon);
        if (engine::Button* button = item.ItemButton.get())
            button->onClick.addListener([self] {
                if (StoreManager* store = self.get()) store->CurrencyPackClick();
            });
    }
    refreshCoins();
}

// The gold and what it buys land together or not at all.
void StoreManager::PurchaseVirtualItem(int id) {
    // Ids count from 1: with three items, 1 to 3 pass and become indices 0 to 2.
    if (id < 1 || id > static_cast<int>(VirtualItems.size())) {
        engine().log().write("No store item " + text(id) + "; nothing sold");
        return;
    }
    const VirtualItem& item = VirtualItems[static_cast<std::size_t>(id - 1)];
    const int goldBefore = PlayerPrefManager::GetGold();
    // Gold equal to the price is enough and leaves 0.
    if (goldBefore < item.Price) {
        showMessage(kNotEnoughGold);
        return;
    }
    engine::PrefStore& prefs = engine().prefs();
    engine::PrefTransaction sale(prefs, engine::PrefDurability::Synced);
    // With 500 gold, a price of 200, 4 already owned and an amount of 3, the sale writes 300 gold
    // and 7 owned.
    PlayerPrefManager::SetGold(goldBefore - item.Price);
    prefs.setInt(item.ItemKey, saturatingAdd(prefs.getInt(item.ItemKey), item.AmountToGive));
    sale.commit();
    // Raised after the commit, so listeners that read the profile find the finished sale.
    Data::RaiseOnUpdateValue();
    showMessage(kPurchaseDone);
    refreshCoins();
}

void StoreManager::CurrencyPackClick() {
    refreshCoins();
    showMessage(kNotAvailable);
}

void StoreManager::showMessage(int which) {
    // An index past the end of the list shows nothing.
    if (which < static_cast<int>(MessageDialogue.size()))
        menus::showPanel(*this, MessageDialogue[static_cast<std::size_t>(which)].get());
}

void StoreManager::refreshCoins() {
    if (Coins) Coins->text = text(PlayerPrefManager::GetGold());
}
