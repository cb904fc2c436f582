/*
 * Hands arbitrary bytes to the animator controller loader as a file on disk, then checks whatever
 * loads. Each input overwrites the same file under the asset root, is loaded back by name and, if
 * accepted, is walked by expectRunnable. The mutator hook makes new inputs through JsonMutator.
 */
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "Expect.h"
#include "FuzzAssets.h"
#include "JsonMutator.h"
#include "platform/animation/AnimatorController.h"

// An animator controller file. A refusal is fine; a controller that loads must hold only what an
// animator can run: known states and parameters, and finite speeds and durations.
namespace {

using engine::AnimatorController;

bool knownState(const AnimatorController& controller, const std::string& name) {
    return controller.states.contains(name);
}

void expectRunnable(const AnimatorController& controller) {
    // This also rules out a controller with no states at all.
    fuzzing::expect(knownState(controller, controller.defaultState), "default state is not a state");
    for (const auto& [name, state] : controller.states)
        fuzzing::expect(std::isfinite(state.speed), "a state speed is not finite");
    for (const AnimatorController::Transition& transition : controller.transitions) {
        // "Any" is accepted as a source without being a state; a target gets no such exception.
        fuzzing::expect(transition.from == "Any" || knownState(controller, transition.from),
                        "a transition leaves an unknown state");
        fuzzing::expect(knownState(controller, transition.to), "a transition enters an unknown state");
        fuzzing::expect(std::isfinite(transition.duration), "a transition duration is not finite");
        for (const AnimatorController::Condition& condition : transition.conditions)
            fuzzing::expect(controller.parameters.contains(condition.parameter),
                            "a condition waits for an unknown parameter");
    }
}

}  // namespace

// libFuzzer finds this hook by its exact name and uses it in place of its own mutations. The
// result is the new size.
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned seed) {
    return fuzzing::JsonMutator::mutate(data, size, maxSize, seed);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Static, so the assets are set up once per process and not for each input.
    static const fuzzing::FuzzAssets assets;
    assets.write("controllers/fuzz.json", data, size);
    // Only LoadError counts as a refusal. Any other exception escapes and is reported as a crash.
    try {
        expectRunnable(*AnimatorController::load(assets.root(), "fuzz"));
    } catch (const engine::LoadError&) {
        // A refusal is the loader doing its job.
    }
    return 0;
}
