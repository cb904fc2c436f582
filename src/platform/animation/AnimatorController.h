#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/SceneLoader.h"

namespace engine {

// One controller file: parameters, states with their clips, and transitions
// taken when all their conditions hold ("from": "Any" matches every state).
class AnimatorController {
public:
    enum class ParameterKind { Bool, Trigger };
    struct Condition {
        std::string parameter;
        bool value = true;  // for triggers: set
    };
    struct Transition {
        std::string from;
        std::string to;
        std::vector<Condition> conditions;
        float duration = 0.2f;
    };
    struct State {
        std::string clip;
        bool loop = true;
        float speed = 1.0f;
    };

    std::string name;
    std::string defaultState;
    std::map<std::string, ParameterKind> parameters;
    std::map<std::string, State> states;
    std::vector<Transition> transitions;

    // Reads and validates CONTROLLERS_DIR/NAME.json; throws LoadError naming the file and field.
    static std::shared_ptr<const AnimatorController> load(const std::filesystem::path& assetRoot,
                                                          const std::string& name);
    // Messages for every broken controller file of the asset directory.
    static std::vector<std::string> checkAll(const std::filesystem::path& assetRoot);
};

}  // namespace engine
