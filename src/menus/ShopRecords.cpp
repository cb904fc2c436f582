/*
 * Ties each shop record's members to named fields, so a visitor can go through them and have
 * numbers held to their limits and a bad currency refused.
 */
#include "menus/ShopRecords.h"

using engine::field;

namespace {
constexpr engine::Limits kItemId = engine::within(1, 4096);
constexpr engine::Limits kAmount = engine::within(0, 1000000000);
}  // namespace

void DailogItem::reflect(engine::FieldVisitor& v) {
    field(v, "DailogBox", DailogBox);
    field(v, "HeadLine", HeadLine);
    field(v, "Description", Description);
    field(v, "ExitDailog", ExitDailog);
}

void VirtualItem::reflect(engine::FieldVisitor& v) {
    field(v, "Name", Name);
    field(v, "ItemID", ItemID, kItemId);
    field(v, "ItemKey", ItemKey);
    // Stands after the ItemKey field because it tests the value just visited; a key left empty is
    // refused too.
    if (ItemKey != "gold" && ItemKey != "money") v.refuse("ItemKey", "must name a currency: gold or money");
    field(v, "Price", Price, kAmount);
    // An item must give at least 1, though its price may be 0.
    field(v, "AmountToGive", AmountToGive, engine::within(1, 1000000000));
    field(v, "Icon", Icon);
    field(v, "ItemButton", ItemButton);
}

void CurrencyItem::reflect(engine::FieldVisitor& v) {
    field(v, "Name", Name);
    field(v, "ItemID", ItemID, kItemId);
    field(v, "ItemKey", ItemKey);
    // Price is text here, so no amount limit applies.
    field(v, "Price", Price);
    field(v, "Icon", Icon);
    field(v, "ItemButton", ItemButton);
}
