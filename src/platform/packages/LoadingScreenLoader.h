#pragma once

#include <string>

namespace engine {

// Loads a scene by name once the caller has put its loading overlay up; the
// switch happens at the start of the next frame.
class LoadingScreenLoader {
public:
    static void LoadScene(const std::string& sceneName);
};

}  // namespace engine
