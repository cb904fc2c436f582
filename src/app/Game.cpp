#include "app/Game.h"

#include <iomanip>
#include <optional>
#include <ostream>
#include <set>
#include <stdexcept>

#include "app/FailureReport.h"
#include "app/GameComponents.h"
#include "app/LoadTimings.h"
#include "app/PlayerBot.h"
#include "app/ProfileOpening.h"
#include "app/QualityPick.h"
#include "app/QuotedExcerpt.h"
#include "app/RunTimings.h"
#include "app/ScriptedInput.h"
#include "platform/animation/AnimatorController.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioVolumes.h"
#include "platform/audio/ClipRecipeBook.h"
#include "platform/backend/desktop/DesktopBackend.h"
#include "platform/backend/desktop/Window.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/PrefStore.h"
#include "platform/core/SceneBuild.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SpriteFiles.h"
#include "platform/input/TouchInput.h"
#include "platform/navigation/NavigationCheck.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/packages/DeviceServices.h"
#include "platform/packages/GameLinks.h"
#include "platform/packages/SystemBrowser.h"
#include "platform/packages/TweenSystem.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/pictures/PictureShelf.h"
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
    engine.addService<engine::TweenSystem>();
    engine.addService<engine::ParticleSystem>();
    engine.addService<engine::Gui>();
}

// Sprite fields then refuse a picture that cannot be decoded, as well as a missing one.
void checkPictures(engine::Engine& engine, std::set<std::string>* asked = nullptr) {
    engine.loader().setPictureCheck([&engine, asked](const std::string& sprite) {
        if (asked) asked->insert(sprite);
        return engine.service<engine::PictureShelf>().problem(sprite);
    });
}

// Pictures no field names may still be drawn by a component's own default.
void checkUnnamedPictures(engine::Engine& engine, const std::filesystem::path& assets,
                          const std::set<std::string>& asked, std::vector<std::string>& problems) {
    for (const std::string& sprite : engine::SpriteFiles::names(assets)) {
        if (asked.count(sprite)) continue;
        const std::string reason = engine.service<engine::PictureShelf>().problem(sprite);
        if (reason.empty()) continue;
        std::string file = engine::SpriteFiles::find(assets, sprite);
        if (file.empty()) file = std::string(engine::SpriteFiles::kFolder) + "/" + sprite;
        problems.push_back(engine::SceneBuild::message(file, "-", "-", "-", reason));
    }
}

// Resolves the running executable through Linux's /proc link. If the link cannot be read the
// result is empty, which makes the candidates in resolveAssets relative to the working directory.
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
        engine::GameLinks::load(assets);
    } catch (const engine::LoadError& error) {
        problems.push_back(error.what());
    }
    try {
        engine::ClipRecipeBook::load(assets, kClipFile, engine.service<engine::AudioSystem>());
        engine.setAssets(assets);
        std::set<std::string> asked;
        checkPictures(engine, &asked);
        for (std::string& problem : engine.loader().checkAll()) problems.push_back(std::move(problem));
        checkUnnamedPictures(engine, assets, asked, problems);
        for (std::string& problem : engine::AnimatorController::checkAll(assets))
            problems.push_back(std::move(problem));
        engine::checkNavigationCache(engine, problems, out);
    } catch (const engine::LoadError& error) {
        problems.push_back(error.what());
    }
    for (const std::string& problem : problems) err << problem << '\n';
    if (!problems.empty()) return 1;
    out << "All assets in " << assets.string() << " are valid\n";
    return 0;
}

// Names the asset directory itself when it cannot be used, not the first file missing from it.
std::optional<std::string> assetsProblem(const std::filesystem::path& dir) {
    std::error_code error;
    const auto type = std::filesystem::status(dir, error).type();
    // Tested before the error code, because status may set the code for a path that does not exist
    // as well.
    if (type == std::filesystem::file_type::not_found) return "is missing";
    if (error) return "cannot be read: " + error.message();
    if (type != std::filesystem::file_type::directory) return "is not a directory";
    // A build.json that cannot be examined counts as absent, since this overload returns false on
    // error.
    if (!std::filesystem::is_regular_file(dir / "build.json", error)) return "holds no build.json";
    return std::nullopt;
}

// A directory given on the command line is the player's to fix; the default one is the installation's.
[[noreturn]] void refuseAssets(const Options& options, const std::filesystem::path& assets,
                               const std::string& problem) {
    // The exception type picks the exit code: OptionError ends in 2, the runtime_error below in 1.
    if (!options.assets.empty())
        throw OptionError("asset directory " + options.assets + " (--assets) " + problem);
    throw std::runtime_error("asset directory " + assets.string() + " " + problem);
}

// Gives the build-order index to start from: 0 when no scene was named, or a negative number, with
// the message already written, when the name is unknown. An empty build order throws only when no
// name was given.
int firstScene(engine::Engine& engine, const Options& options, std::ostream& err) {
    if (options.scene.empty()) {
        if (!engine.scenes().buildOrder().empty()) return 0;
        throw engine::LoadError("build.json: scenes: the build order names no scene");
    }
    const int index = engine.scenes().indexOf(options.scene);
    if (index < 0) err << "No scene named " << quotedExcerpt(options.scene) << " in the build order\n";
    return index;
}

// A headless run has nothing to draw, so a screenshot in its script could never be taken.
void refuseHeadlessScreenshots(const engine::InputScript& script) {
    // Stops at the first screenshot command; the InputScriptError leads to exit code 2.
    for (const auto& command : script.commands())
        if (command.kind == engine::InputScript::Kind::Screenshot)
            throw engine::InputScriptError(
                script.where(command.line, "screenshot needs a window; it cannot be taken with --headless"));
}

// True when every screenshot asked for was written.
bool reportScreenshots(const engine::DesktopBackend& window, engine::Engine& engine, std::ostream& err) {
    // Two cases are told apart: shots that were tried and failed, and shots whose time never came
    // because the game ended first.
    for (const std::string& failure : window.screenshotFailures()) err << "sniper: " << failure << '\n';
    for (const auto& [file, second] : window.pendingScreenshots())
        err << "sniper: screenshot " << file << " at " << second << " s was not taken: the game ended at "
            << std::fixed << std::setprecision(2) << engine.time().unscaledTime() << std::defaultfloat
            << " s\n";
    return window.screenshotFailures().empty() && window.pendingScreenshots().empty();
}

// The local clock runs on with the unscaled one (wall time in a window, the frames played headless), so a
// timer started during the run counts down as the player sees the game go on.
void startClockAt(engine::Engine& engine, std::uint64_t start) {
    constexpr double kTicksPerSecond = 1e7;
    engine.service<engine::DeviceServices>().setClock([&engine, start] {
        return start + static_cast<std::uint64_t>(engine.time().unscaledTime() * kTicksPerSecond);
    });
}

// The command line's quality is for this run alone and a stored one holds on every start; true when
// neither is there, so a run with a window picks one.
bool applyQuality(engine::Engine& engine, const Options& options) {
    const auto stored = QualityPick::stored(engine.prefs());
    engine.setGraphicsQuality(options.quality.value_or(stored.value_or(engine::GraphicsQuality::High)));
    return !options.quality && !stored;
}

// The window (when there is one) goes first: it takes the input poll hook, and a
// script then chains onto it.
int play(engine::Engine& engine, const Options& options, std::optional<engine::InputScript> script,
         bool pickQuality, std::ostream& err) {
    std::unique_ptr<QualityPick> pick;
    std::unique_ptr<engine::DesktopBackend> window;
    if (!options.headless) {
        const engine::WindowMode mode = startWindow(options, engine.prefs());
        engine::DesktopOptions desktop{mode.width, mode.height, mode.fullscreen, options.screenshots, {}};
        if (pickQuality) {
            pick = std::make_unique<QualityPick>(engine);
            desktop.frameDone = [&pick](double seconds) { pick->frameDone(seconds); };
        }
        window = std::make_unique<engine::DesktopBackend>(engine, std::move(desktop));
        engine.service<engine::DeviceServices>().setOpener(&engine::SystemBrowser::open);
        engine.hooks().screenshot = [&window](const std::string& file) { window->requestScreenshot(file); };
    }
    std::unique_ptr<engine::ScriptedInput> input;
    if (script) {
        const auto atEnd =
            options.headless ? engine::ScriptedInput::AtEnd::Quit : engine::ScriptedInput::AtEnd::PlayOn;
        input = std::make_unique<engine::ScriptedInput>(engine, std::move(*script), atEnd);
    }
    std::unique_ptr<PlayerBot> bot;
    if (options.bot) bot = std::make_unique<PlayerBot>(engine);
    RunTimings* timings = nullptr;
    if (options.timings) {
        engine.addService<LoadTimings>(engine, err);
        timings = &engine.addService<RunTimings>();
    }
    if (window)
        window->run(options.quitAfter);
    else
        engine::HeadlessBackend(engine).run(options.quitAfter);
    if (timings) timings->report(err);
    engine.hooks().screenshot = nullptr;
    engine.prefs().flush();
    const bool shotsTaken = !window || reportScreenshots(*window, engine, err);
    if (input && input->failed()) err << input->failure() << '\n';
    return shotsTaken && !(input && input->failed()) ? 0 : 1;
}

// Everything that reads the command line's files comes before the engine is built, so a bad path is
// refused before any window opens.
int runOptions(const Options& options, std::ostream& out, std::ostream& err) {
    if (options.help) {
        out << Options::usage();
        return 0;
    }
    const std::filesystem::path assets = resolveAssets(options.assets);
    if (const auto problem = assetsProblem(assets)) refuseAssets(options, assets, *problem);
    if (options.check) return runCheck(assets, out, err);
    if (options.headless && options.input.empty() && !options.quitAfter)
        throw OptionError(
            "--headless needs --input or --quit-after: without a window nothing else ends the run");
    std::optional<engine::InputScript> script;
    if (!options.input.empty()) script = engine::InputScript::load(options.input);
    if (script && options.headless) refuseHeadlessScreenshots(*script);
    engine::Engine engine;
    engine.log().setEcho(true);
    prepareEngine(engine, assets);
    engine.setPrefs(openProfile(options.profile, err));
    engine::AudioVolumes::applyStored(engine);
    if (options.seed) engine.random().seed(*options.seed);
    if (options.clock) startClockAt(engine, *options.clock);
    const bool pickQuality = applyQuality(engine, options);
    const int scene = firstScene(engine, options, err);
    if (scene < 0) return 2;
    // The game's own runs build a scene over several short frames instead of one long one.
    engine.scenes().setStaged(true);
    engine.scenes().load(scene);
    return play(engine, options, std::move(script), pickQuality, err);
}

}  // namespace

// An explicit option is returned as it stands and left for assetsProblem to judge. Otherwise the
// first candidate holding a build.json wins: an executable in /opt/game/bin tries
// /opt/game/bin/assets, then /opt/game/bin/../share/sniper-scope/assets. The last resort is the
// directory fixed at build time.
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
    engine.service<engine::DeviceServices>().setLinks(engine::GameLinks::load(assets));
    engine.setAssets(assets);
    engine.service<engine::PictureShelf>().trustStatedSizes();
    checkPictures(engine);
}

engine::WindowMode startWindow(const Options& options, const engine::PrefStore& prefs) {
    engine::WindowMode mode = engine::WindowMode::stored(prefs);
    // A size asked for is a window of that size, whatever the settings say.
    if (options.windowGiven) mode = {false, options.windowWidth, options.windowHeight};
    if (options.fullscreen) mode.fullscreen = true;
    return mode;
}

// Capturing by reference works because the body runs before this call returns.
int runGame(const Options& options, std::ostream& out, std::ostream& err) {
    return runReportingFailures([&] { return runOptions(options, out, err); }, err);
}
