/*
 * Ties the stat panel's name, bars and number labels to their field names, and admits at most
 * seven labels, one per bar.
 */
#include "menus/BusSelectionRecords.h"

#include "platform/core/Limits.h"

using engine::field;

void DisplayGunsSpecification::reflect(engine::FieldVisitor& v) {
    field(v, "GunName", GunName);
    field(v, "Damage", Damage);
    field(v, "range", range);
    field(v, "Stability", Stability);
    field(v, "MaxZoom", MaxZoom);
    field(v, "MagSize", MagSize);
    field(v, "FireRate", FireRate);
    field(v, "Reloading", Reloading);
    field(v, "values", values, engine::within(0, 7));
}
