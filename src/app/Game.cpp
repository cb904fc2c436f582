#include "app/Game.h"

#include <ostream>

#include "app/GameComponents.h"
#include "app/PlayerBot.h"
#include "app/ProfileOpening.h"
#include "platform/prefs/SqlitePrefStore.h"
#include "app/ScriptedInput.h"
#include "platform/animation/AnimatorController.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/ClipRecipeBook.h"
#include "platform/backend/desktop/DesktopBackend.h"
#include "platform/backend/desktop/Window.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneLoader.h"
#include "platform/input/TouchInput.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/Gui.h"
#include "platform/ui/InputRouter.h"

namespace {

const char* const kClipFile = "audio/clips.json";

// The services the game runs, in the order their frame hooks go: input state
// first, then the router that feeds it, sound, physics, the agents that walk
// on the physics world, particles, and the immediate-mode GUI.
void addServices(engine::Engine& engine) {
    engine.addService<engine::TouchInput>();
    engine.addService<engine::InputRouter>();
    engine.addService<engine::AudioSystem>();
    engine.addService<engine::PhysicsWorld>();
    engine.addService<engine::NavigationSystem>();
    engine.addService<engine::ParticleSystem>();
    engine.addService<engine::Gui>();
}

std::filesystem::path executableDirectory() {
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : exe.parent_path();
}

int runCheck(const std::filesystem::path& assets, std::ostream& out, std::ostream& err) {
    engine::Engine engine;
    addServices(engine);
    registerGameComponents(engine.registry());
    std::vector<std::string> problems;
    try {
        engine::ClipRecipeBook::load(assets, kClipFile, engine.service<engine::AudioSystem>());
        engine.setAssets(assets);
        problems = engine.loader().checkAll();
        for (std::string& problem : engine::AnimatorController::checkAll(assets))
            problems.push_back(std::move(problem));
    } catch (const engine::LoadError& error) {
        problems.push_back(error.what());
    }
    for (const std::string& problem : problems) err << problem << '\n';
    if (!problems.empty()) return 1;
    out << "All assets in " << assets.string() << " are valid\n";
    return 0;
}

int firstScene(engine::Engine& engine, const Options& options, std::ostream& err) {
    if (options.scene.empty()) return engine.scenes().buildOrder().empty() ? -1 : 0;
    const int index = engine.scenes().indexOf(options.scene);
    if (index < 0) err << "No scene named \"" << options.scene << "\" in the build order\n";
    return index;
}

// The window (when there is one) goes first: it takes the input poll hook, and a
// script then chains onto it.
int play(engine::Engine& engine, const Options& options, std::ostream& err) {
    std::unique_ptr<engine::DesktopBackend> window;
    if (!options.headless) {
        window = std::make_unique<engine::DesktopBackend>(
            engine, engine::DesktopOptions{options.windowWidth, options.windowHeight, options.fullscreen,
                                           options.screenshots});
        engine.hooks().screenshot = [&window](const std::string& file) { window->requestScreenshot(file); };
    }
    std::unique_ptr<engine::ScriptedInput> script;
    if (!options.input.empty())
        script = std::make_unique<engine::ScriptedInput>(engine, engine::InputScript::load(options.input));
    std::unique_ptr<PlayerBot> bot;
    if (options.bot) bot = std::make_unique<PlayerBot>(engine);
    if (window)
        window->run(options.quitAfter);
    else
        engine::HeadlessBackend(engine).run(options.quitAfter);
    engine.hooks().screenshot = nullptr;
    engine.prefs().flush();
    if (!script || !script->failed()) return 0;
    err << script->failure() << '\n';
    return 1;
}

}  // namespace

std::filesystem::path resolveAssets(const std::string& option) {
    if (!option.empty()) return option;
    const auto exeDir = executableDirectory();
    for (const auto& candidate : {exeDir / "assets", exeDir / ".." / "share" / "sniper-scope" / "assets"})
        if (std::filesystem::exists(candidate / "build.json")) return candidate;
    return SNIPER_BUILD_ASSETS;
}

void prepareEngine(engine::Engine& engine, const std::filesystem::path& assets) {
    addServices(engine);
    registerGameComponents(engine.registry());
    engine::ClipRecipeBook::load(assets, kClipFile, engine.service<engine::AudioSystem>());
    engine.setAssets(assets);
}

int runGame(const Options& options, std::ostream& out, std::ostream& err) {
    if (options.help) {
        out << Options::usage();
        return 0;
    }
    const std::filesystem::path assets = resolveAssets(options.assets);
    if (options.check) return runCheck(assets, out, err);
    try {
        engine::Engine engine;
        engine.log().setEcho(true);
        prepareEngine(engine, assets);
        engine.setPrefs(openProfile(options.profile, err));
        if (options.seed) engine.random().seed(*options.seed);
        const int scene = firstScene(engine, options, err);
        if (scene < 0) return 2;
        engine.scenes().load(scene);
        return play(engine, options, err);
    } catch (const engine::DisplayError& error) {
        err << error.what() << '\n';
        return 1;
    } catch (const engine::InputScriptError& error) {
        err << error.what() << '\n';
        return 2;
    } catch (const engine::LoadError& error) {
        err << error.what() << '\n';
        return 1;
    } catch (const engine::PrefStoreError& error) {
        reportProfileFailure(error, err);
        return 1;
    }
    return 0;
}
