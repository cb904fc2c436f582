/*
 * Keeps the sprite names in one list, built at the first call and shared by later ones; knows
 * searches it from the front for an exact, case-sensitive match.
 */
#include "platform/core/SpriteCatalogue.h"

#include <algorithm>

namespace engine {

const std::vector<std::string_view>& SpriteCatalogue::names() {
    static const std::vector<std::string_view> kNames{
        "coin",   "cash",  "skull", "star",         "lock",     "reticle", "crosshair", "scope",
        "button", "panel", "fire",  "scope_button", "headshot", "caution", "hitmarker", "hitmarker_head"};
    return kNames;
}

bool SpriteCatalogue::knows(std::string_view name) {
    const auto& all = names();
    return std::find(all.begin(), all.end(), name) != all.end();
}

}  // namespace engine
