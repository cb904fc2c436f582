/*
 * Carries one scene load forward in slices, so that a caller can spread it over several frames.
 * advance() gives the current step a turn through runStep() and moves step_ on once that step
 * reports itself finished; finish() repeats this until the scene is released. The parsed document
 * and the held build stay in members between calls, and progress() turns the current step into a
 * fraction of the whole load.
 */
#include "platform/core/SceneLoad.h"

#include <array>
#include <thread>

#include "platform/core/ContentFile.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneBuild.h"
#include "platform/core/SceneLoader.h"

namespace engine {

namespace {

// The table below follows the order of Step, which indexes it; its last entry belongs to Done and
// gives progress() an end for Start's span.
struct StepShare {
    const char* name;
    float start;  // of the whole load, when the step begins
};

// Rough shares of a level's load with its navigation cached; a step's own progress moves within its share.
constexpr std::array<StepShare, 6> kSteps{{{"parse", 0.0f},
                                           {"objects", 0.05f},
                                           {"fields", 0.5f},
                                           {"prepare", 0.9f},
                                           {"start", 0.98f},
                                           {"start", 1.0f}}};

}  // namespace

SceneLoad::SceneLoad(Engine& engine, SceneLoader& loader, std::string scene, std::string file)
    : engine_(engine), loader_(loader), scene_(std::move(scene)), file_(std::move(file)) {}

SceneLoad::~SceneLoad() = default;

bool SceneLoad::advance(Clock::time_point until) {
    waiting_ = false;
    try {
        while (step_ != Step::Done) {
            if (!runStep(until)) {
                waiting_ = step_ == Step::Prepare;
                return false;
            }
            step_ = static_cast<Step>(static_cast<int>(step_) + 1);
            // The deadline is looked at after a step, so even a late call gives one step its turn.
            if (step_ != Step::Done && Clock::now() >= until) return false;
        }
    } catch (...) {
        // Dropping the build destroys the objects it still holds, and Done keeps a later call from
        // using the build that is gone.
        build_.reset();
        step_ = Step::Done;
        throw;
    }
    return true;
}

void SceneLoad::finish() {
    while (!advance(Clock::time_point::max())) std::this_thread::sleep_for(kWaitingFrame);
}

bool SceneLoad::runStep(Clock::time_point until) {
    switch (step_) {
        case Step::Parse:
            SceneLoader::guard(file_, [this] {
                document_ = ContentFile::read(loader_.assetRoot(), file_);
                build_ = std::make_unique<SceneBuild>(engine_, engine_.registry(), loader_, file_);
                build_->beginScene(document_);
            });
            return true;
        case Step::Objects: {
            bool built = false;
            SceneLoader::guard(file_, [&] { built = build_->buildSome(until); });
            return built;
        }
        case Step::Fields: {
            bool read = false;
            SceneLoader::guard(file_, [&] { read = build_->readSome(until); });
            return read;
        }
        case Step::Prepare:
            return servicesReady();
        // release() runs outside guard(), so an exception from it keeps its own type. The document
        // is cleared only after the build is gone.
        case Step::Start:
            build_->release();
            build_.reset();
            document_ = nullptr;
            return true;
        case Step::Done:
            break;
    }
    return true;
}

// Each service, and the device, is asked until it answers ready, and no more.
bool SceneLoad::servicesReady() {
    if (!deviceReady_) {
        const auto& device = engine_.hooks().prepareScene;
        deviceReady_ = !device || device();
    }
    bool ready = deviceReady_;
    const std::size_t count = engine_.services_.size();
    // Earlier answers survive the resize, and services not asked yet count as unready. The loop
    // does not stop at the first unready one, so they can prepare side by side.
    prepared_.resize(count, false);
    for (std::size_t i = 0; i < count; ++i) {
        if (!prepared_[i]) prepared_[i] = engine_.services_[i].second->prepareScene(build_->roots());
        ready = ready && prepared_[i];
    }
    return ready;
}

SceneLoading SceneLoad::progress() const {
    const auto at = static_cast<std::size_t>(step_);
    if (step_ == Step::Done) return {scene_, kSteps[at].name, 1.0f, true};
    float within = 0.0f;
    if (step_ == Step::Objects) within = build_->builtFraction();
    if (step_ == Step::Fields) within = build_->readFraction();
    // With half the objects built this gives 0.05 + 0.45 * 0.5 = 0.275; Prepare and Start stay at
    // their own start because within is 0.
    const float span = kSteps[at + 1].start - kSteps[at].start;
    return {scene_, kSteps[at].name, kSteps[at].start + span * within, false};
}

}  // namespace engine
