#pragma once

#include <string_view>
#include <vector>

namespace engine {

// The names of the sprites the game can draw. The scene loader refuses any
// other name; the backend draws each of them.
class SpriteCatalogue {
public:
    static const std::vector<std::string_view>& names();
    static bool knows(std::string_view name);
};

}  // namespace engine
