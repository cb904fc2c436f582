/*
 * Holds the list that decals join when enabled and leave when disabled, and destroys the oldest
 * ones' objects once it outgrows its bound.
 */
#include "platform/render/DecalSystem.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/render/Decal.h"

namespace engine {

void DecalSystem::add(Decal& decal) {
    // A decal already listed keeps its place, and so its age.
    if (std::find(decals_.begin(), decals_.end(), &decal) != decals_.end()) return;
    decals_.emplace_back(&decal);
    // Dead references go before the count, so they neither push out a live decal nor reach the
    // loop below, which uses the front entry unchecked.
    std::erase_if(decals_, [](const Ref<Decal>& d) { return !d; });
    while (static_cast<int>(decals_.size()) > kMostDecals) {
        Decal* oldest = decals_.front().get();
        // Off the list first: the destruction calls back into remove().
        decals_.pop_front();
        oldest->engine().destroy(oldest->gameObject());
    }
}

void DecalSystem::remove(Decal& decal) {
    std::erase_if(decals_, [&decal](const Ref<Decal>& d) { return !d || d == &decal; });
}

std::vector<Decal*> DecalSystem::decals() const {
    std::vector<Decal*> live;
    for (const Ref<Decal>& decal : decals_)
        if (Decal* d = decal.get()) live.push_back(d);
    return live;
}

}  // namespace engine
