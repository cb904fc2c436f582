#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Operation.h"
#include "platform/core/Ref.h"

namespace engine {

class GameObject;

// One scene-authored call: an operation of a component on a scene object, with
// the constant it hands the operation when it takes one.
struct OperationBinding {
    Ref<GameObject> target;
    std::string component;
    std::string operation;
    OperationArgument argument;
};

// What a control fires: the scene's bindings, then listeners added by code.
class ControlEvent {
public:
    void addListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void removeAllListeners() { listeners_.clear(); }
    void invoke() const;
    bool empty() const { return bindings_.empty() && listeners_.empty(); }

    std::vector<OperationBinding>& bindings() { return bindings_; }
    const std::vector<OperationBinding>& bindings() const { return bindings_; }

private:
    std::vector<OperationBinding> bindings_;
    std::vector<std::function<void()>> listeners_;
};

}  // namespace engine
