#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace engine {

class Engine;

// The content check of the cached navigation meshes. A cache is not content, so a scene whose mesh is
// not cached passes; the cached file of a scene's current geometry must load and name that geometry, or
// it is a problem; an entry the scene wrote for older geometry is stale, told on `notices`, and rebuilt
// when the scene is played. Scenes the content check refuses are left to it.
void checkNavigationCache(Engine& engine, std::vector<std::string>& problems, std::ostream& notices);

}  // namespace engine
