#pragma once

#include <vector>

#include "platform/packages/CityPart.h"

namespace engine {

class GameObject;

// Builds generated parts as children of one object.
class CityKit {
public:
    static void place(GameObject& parent, const std::vector<CityPart>& parts);
};

}  // namespace engine
