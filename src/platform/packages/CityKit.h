#pragma once

#include <vector>

#include "platform/packages/CityPart.h"

namespace engine {

class GameObject;
struct NavGeometry;

// Builds generated parts on one object: the drawn ones merged into one model per
// surface texture, so a whole building costs a few draws; solid parts become
// children with box colliders, and see-through ones children of their own.
class CityKit {
public:
    static void place(GameObject& parent, const std::vector<CityPart>& parts);
    // The boxes `place` gives colliders, as the navigation of a scene still held sees them.
    static void addSolidShapes(const GameObject& parent, const std::vector<CityPart>& parts,
                               NavGeometry& geometry);
};

}  // namespace engine
