#include "platform/packages/LoadingScreenLoader.h"

#include "platform/core/Engine.h"

namespace engine {

void LoadingScreenLoader::LoadScene(const std::string& sceneName) {
    Engine& engine = Engine::current();
    if (engine.scenes().indexOf(sceneName) < 0) {
        // A screen that is not built yet must not end the player's session.
        engine.log().write("Scene \"" + sceneName + "\" is not in the build order; staying in this scene");
        return;
    }
    engine.log().write("Loading scene " + sceneName);
    engine.scenes().load(sceneName);
}

}  // namespace engine
