/*
 * Describes one worn or carried item and refuses any kind outside a fixed list.
 */
#include "platform/packages/CharacterAccessory.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/core/Fields.h"

namespace engine {

namespace {
constexpr std::array<std::string_view, 7> kKinds = {"cap", "headphones", "backpack", "briefcase",
                                                    "bag", "pistol",     "rifle"};
}

bool CharacterAccessory::known(const std::string& kind) {
    return std::find(kKinds.begin(), kKinds.end(), kind) != kKinds.end();
}

void CharacterAccessory::reflect(FieldVisitor& v) {
    field(v, "kind", kind);
    field(v, "color", color, kUnit);
    // Checked after the field is visited, so a newly read kind is tested. The message spells out
    // kKinds by hand and must change with it.
    if (!known(kind))
        v.refuse("kind", "must be one of cap, headphones, backpack, briefcase, bag, pistol, rifle");
}

}  // namespace engine
