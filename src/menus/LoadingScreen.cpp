#include "menus/LoadingScreen.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Limits.h"
#include "platform/packages/LoadingScreenLoader.h"

void LoadingScreen::reflect(engine::FieldVisitor& v) {
    field(v, "bar", bar);
    field(v, "status", status);
    field(v, "fallbackScene", fallbackScene);
    field(v, "refusalSeconds", refusalSeconds, engine::above(0.0f).atMost(60.0f));
}

// The refusal goes to whichever overlay is carrying the load; with none the error ends the run as before.
void LoadingScreen::onCreated() {
    engine::Engine& game = engine();
    game.scenes().setLoadRefusal([&game](const std::string& reason) {
        for (LoadingScreen* screen : game.findObjectsOfType<LoadingScreen>())
            if (screen->state_ == State::Waiting) return screen->refuse(reason);
        return false;
    });
}

// A screen that asked for a load on its first frame before this one started meant the overlay for it.
void LoadingScreen::onStart() {
    started_ = true;
    if (state_ != State::Hidden) return;
    if (engine().scenes().hasPending())
        onEnable();
    else
        gameObject().setActive(false);
}

void LoadingScreen::onEnable() {
    if (!started_) return;
    state_ = State::Waiting;
    engine().carryIntoNextScene(gameObject());
    showProgress(0.0f, stepText("parse"));
}

void LoadingScreen::onDisable() {
    if (destroyed() || state_ == State::Hidden) return;
    state_ = State::Hidden;
    engine().carryIntoNextScene(gameObject(), false);
    cancelInvoke();
}

// Played frames only: a carried overlay that meets one has seen its new scene start.
void LoadingScreen::onUpdate() {
    if (state_ != State::Waiting) return;
    engine::SceneManager& scenes = engine().scenes();
    if (!engine().carriedIntoNextScene(gameObject())) {
        engine().destroy(gameObject());
        return;
    }
    if (!scenes.hasPending()) {
        engine().log().write("Loading screen shown with no scene to load; hiding it");
        gameObject().setActive(false);
    }
}

void LoadingScreen::onGui() {
    if (state_ != State::Waiting || engine().carriedIntoNextScene(gameObject())) return;
    const engine::SceneLoading& loading = engine().scenes().loading();
    if (!loading.done) showProgress(loading.fraction, stepText(loading.step));
}

std::string LoadingScreen::stepText(const std::string& step) {
    if (step == "objects") return "Building the scene";
    if (step == "fields") return "Setting up the scene";
    if (step == "prepare") return "Preparing paths and pictures";
    if (step == "start") return "Starting";
    return "Loading";
}

// The failed scene's own refusal would come back for ever, so a fallback that fails, or is missing,
// ends the run with its error.
bool LoadingScreen::refuse(const std::string& reason) {
    engine::Engine& game = engine();
    const std::string failed = game.scenes().loading().scene;
    if (failed == fallbackScene || game.scenes().indexOf(fallbackScene) < 0) return false;
    game.log().write("Scene \"" + failed + "\" could not be loaded: " + reason);
    state_ = State::Refused;
    showProgress(0.0f,
                 "\"" + failed + "\" could not be loaded: " + reason + "\nBack to the menu in a moment.");
    invoke([this] { returnToFallback(); }, refusalSeconds, engine::Clock::Unscaled);
    return true;
}

void LoadingScreen::returnToFallback() {
    state_ = State::Waiting;
    engine().carryIntoNextScene(gameObject());
    showProgress(0.0f, stepText("parse"));
    engine::LoadingScreenLoader::LoadScene(fallbackScene);
}

void LoadingScreen::showProgress(float fraction, const std::string& text) {
    if (engine::Image* fill = bar.get()) fill->fillAmount = std::clamp(fraction, 0.0f, 1.0f);
    if (engine::Text* line = status.get()) line->text = text;
}
