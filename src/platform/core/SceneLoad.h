#pragma once

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/SceneManager.h"

namespace engine {

class Engine;
class SceneBuild;
class SceneLoader;

// One scene being loaded, step after step: the file parsed, its objects created and their fields read
// (all held, no hook run), the services preparing it, then the roots released. A step that can be split
// stops once the time given has passed; the services are asked once a call.
// Dropped before it finishes, it destroys what it built.
class SceneLoad {
public:
    using Clock = std::chrono::steady_clock;

    SceneLoad(Engine& engine, SceneLoader& loader, std::string scene, std::string file);
    ~SceneLoad();
    SceneLoad(const SceneLoad&) = delete;
    SceneLoad& operator=(const SceneLoad&) = delete;

    // Works until `until` has passed or a preparing step asks for another frame; true once the scene is
    // released. Throws LoadError for a broken file, with nothing of it left.
    bool advance(Clock::time_point until);
    // Runs every step now, waiting for a service still preparing (on a thread of its own).
    void finish();
    SceneLoading progress() const;
    // Whether the last advance stopped on a service that was not ready yet.
    bool waiting() const { return waiting_; }
    // How long a frame that only waits sleeps, leaving the core to the work it waits for.
    static constexpr auto kWaitingFrame = std::chrono::milliseconds(1);

private:
    enum class Step { Parse, Objects, Fields, Prepare, Start, Done };

    bool runStep(Clock::time_point until);
    bool servicesReady();

    Engine& engine_;
    SceneLoader& loader_;
    std::string scene_;
    std::string file_;
    Step step_ = Step::Parse;
    nlohmann::json document_;
    std::unique_ptr<SceneBuild> build_;
    std::vector<bool> prepared_;  // by service, whether it answered ready
    bool deviceReady_ = false;
    bool waiting_ = false;
};

}  // namespace engine
