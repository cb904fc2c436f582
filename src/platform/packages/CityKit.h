#pragma once

#include <vector>

#include "platform/packages/CityPart.h"

namespace engine {

class GameObject;

// Builds generated parts on one object: the drawn ones merged into one model per
// surface texture, so a whole building costs a few draws; solid parts become
// children with box colliders, and see-through ones children of their own.
class CityKit {
public:
    static void place(GameObject& parent, const std::vector<CityPart>& parts);
};

}  // namespace engine
