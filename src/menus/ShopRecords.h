#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/SpriteName.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

// A question box of the shop: its box (a modal), title, line and the button that closes it.
struct DailogItem {
    engine::Ref<engine::GameObject> DailogBox;
    engine::Ref<engine::Text> HeadLine;
    engine::Ref<engine::Text> Description;
    engine::Ref<engine::Button> ExitDailog;

    void reflect(engine::FieldVisitor& v);
};

// An item the store sells for gold: `AmountToGive` of the currency `ItemKey` names ("gold" or "money").
// Its button's children "Name", "Price" and "Icon" show it.
struct VirtualItem {
    std::string Name;
    // Its place in the list, from 1.
    int ItemID = 1;
    std::string ItemKey;
    int Price = 0;
    int AmountToGive = 1;
    engine::SpriteName Icon;
    engine::Ref<engine::Button> ItemButton;

    void reflect(engine::FieldVisitor& v);
};

// A currency pack as a store would sell it for real money, which this game never takes: its `Price` is
// only the text shown.
struct CurrencyItem {
    std::string Name;
    int ItemID = 1;
    std::string ItemKey;
    std::string Price;
    engine::SpriteName Icon;
    engine::Ref<engine::Button> ItemButton;

    void reflect(engine::FieldVisitor& v);
};
