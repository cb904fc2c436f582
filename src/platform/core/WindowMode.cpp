/*
 * Reads the window settings from the preference store, falling back to defaults for values it does
 * not accept, and writes them back before telling the engine's window hook, if one is set.
 */
#include "platform/core/WindowMode.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/PrefStore.h"

namespace engine {

namespace {
constexpr const char* kFullscreenKey = "Fullscreen";
constexpr const char* kWidthKey = "WindowWidth";
constexpr const char* kHeightKey = "WindowHeight";
}  // namespace

WindowMode WindowMode::stored(const PrefStore& prefs) {
    WindowMode mode;
    const int fullscreen = prefs.getInt(kFullscreenKey, 0);
    mode.fullscreen = fullscreen == 1;
    const int width = prefs.getInt(kWidthKey, mode.width);
    const int height = prefs.getInt(kHeightKey, mode.height);
    // Width and height are matched as a pair: 1600 by 1080 is refused although each number occurs
    // in the list, and both fall back to 1280 by 720.
    const bool offered = std::any_of(kSizes.begin(), kSizes.end(), [&](const Size& size) {
        return size.width == width && size.height == height;
    });
    if (offered) {
        mode.width = width;
        mode.height = height;
    }
    return mode;
}

void WindowMode::store(Engine& engine, const WindowMode& mode) {
    PrefStore& prefs = engine.prefs();
    PrefTransaction transaction(prefs, PrefDurability::Normal);
    prefs.setInt(kFullscreenKey, mode.fullscreen ? 1 : 0);
    prefs.setInt(kWidthKey, mode.width);
    prefs.setInt(kHeightKey, mode.height);
    transaction.commit();
    if (engine.hooks().windowMode) engine.hooks().windowMode(mode);
}

}  // namespace engine
