/*
 * Builds each listed scene just far enough to compute the key of its navigation mesh, then
 * compares that key with the cache. A cached mesh that fails to load becomes a problem, while
 * older entries of the same scene only produce a notice. Scenes without an active, enabled surface
 * are passed over.
 */
#include "platform/navigation/NavigationCheck.h"

#include <algorithm>

#include "platform/core/ContentFile.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneBuild.h"
#include "platform/core/SceneLoader.h"
#include "platform/navigation/NavGeometry.h"
#include "platform/navigation/NavMeshCache.h"
#include "platform/navigation/NavMeshSurface.h"

namespace engine {

namespace {

// Climbs to the root by recursion and joins names on the way back, giving for example
// "Level/Floor".
std::string pathOf(const GameObject& object) {
    return object.parent() ? pathOf(*object.parent()) + "/" + object.name() : object.name();
}

// Depth first, parent before children; an inactive object hides its whole subtree. The first
// enabled surface found decides the settings.
const NavMeshSurface* surfaceBelow(const GameObject& object) {
    if (!object.activeSelf()) return nullptr;
    if (const auto* surface = object.getComponent<NavMeshSurface>(); surface && surface->enabled())
        return surface;
    for (const GameObject* child : object.children())
        if (const NavMeshSurface* found = surfaceBelow(*child)) return found;
    return nullptr;
}

void checkScene(Engine& engine, const SceneEntry& scene, std::vector<std::string>& problems,
                std::ostream& notices) {
    // The build adds its objects to the engine's roots, so those present beforehand are remembered
    // and filtered out; otherwise their colliders would change the key.
    const std::vector<GameObject*> before = engine.roots();
    // Dropped unreleased, so no hook runs.
    SceneBuild build(engine, engine.registry(), engine.loader(), scene.file);
    build.buildScene(ContentFile::read(engine.loader().assetRoot(), scene.file));
    std::vector<GameObject*> roots = engine.roots();
    std::erase_if(roots, [&](GameObject* root) {
        return std::find(before.begin(), before.end(), root) != before.end();
    });
    const NavMeshSurface* surface = nullptr;
    for (const GameObject* root : roots)
        if ((surface = surfaceBelow(*root))) break;
    if (!surface) return;
    const NavMeshCache cache;
    // The key must come from the same geometry and settings as in play, or the entry looked for
    // would be a different one.
    const std::uint64_t key = NavMeshCache::key(collectStaticGeometry(roots), surface->settings());
    const std::string file = (cache.folder() / NavMeshCache::entry(key)).string();
    // Asking for the entry first separates a scene that was never cached, which passes, from a
    // file that exists but does not load.
    if (cache.hasEntry(key)) {
        const NavMeshCache::Found found = cache.load(key);
        if (!found.mesh)
            problems.push_back(
                SceneBuild::message(scene.file, pathOf(surface->gameObject()), "NavMeshSurface", "-",
                                    "the cached navigation mesh " + file + " " +
                                        (found.refusal.empty() ? "cannot be read" : found.refusal)));
        return;
    }
    for (const std::string& stale : cache.staleEntries(scene.name, key))
        notices << "Navigation of \"" << scene.name << "\": the cached mesh "
                << (cache.folder() / stale).string()
                << " is stale (the level geometry changed); it is rebuilt when the scene is played\n";
}

}  // namespace

void checkNavigationCache(Engine& engine, std::vector<std::string>& problems, std::ostream& notices) {
    for (const SceneEntry& scene : engine.scenes().buildOrder()) {
        // Caught per scene, so one that cannot be built does not end the check of the others.
        try {
            checkScene(engine, scene, problems, notices);
        } catch (const LoadError&) {
            // The content check already reports why the scene cannot be built.
        }
    }
}

}  // namespace engine
