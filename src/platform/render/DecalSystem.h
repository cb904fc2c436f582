#pragma once

#include <deque>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Service.h"

namespace engine {

class Decal;

// Keeps the shown decals in the order they appeared and holds them to a bound:
// a new one past it removes the oldest, so a long fight does not pile up marks
// for the renderer to draw.
class DecalSystem : public Service {
public:
    static constexpr int kMostDecals = 32;

    void add(Decal& decal);
    void remove(Decal& decal);
    // Oldest first.
    std::vector<Decal*> decals() const;

private:
    std::deque<Ref<Decal>> decals_;
};

}  // namespace engine
