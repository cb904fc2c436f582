#pragma once

#include <vector>

#include "menus/ShopRecords.h"
#include "platform/core/Component.h"
#include "platform/ui/Text.h"

// The store beside the shop's offers: items sold for gold, each granting its amount of a currency in the
// same change that takes the gold, and currency packs that a store would sell for real money, which this
// game never takes: pressed, they say so and grant nothing.
class StoreManager : public engine::Component {
    SNIPER_COMPONENT(StoreManager)

public:
    static constexpr int kPurchaseDone = 0;
    static constexpr int kNotEnoughGold = 1;
    static constexpr int kNotAvailable = 2;

    std::vector<VirtualItem> VirtualItems;
    std::vector<CurrencyItem> CurrencyItems;
    // The messages: purchase done, not enough gold, purchases for money not available.
    std::vector<engine::Ref<engine::GameObject>> MessageDialogue;
    engine::Ref<engine::Text> Coins;

    void reflect(engine::FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void onStart() override;

    void PurchaseVirtualItem(int id);
    void CurrencyPackClick();

private:
    void refuseMisnumberedItems(engine::FieldVisitor& v);
    void showMessage(int which);
    void refreshCoins();
    void unsubscribe();

    int subscription_ = 0;
};
