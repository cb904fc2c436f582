#pragma once

#include <functional>
#include <string>

#include "platform/core/SceneLoader.h"

namespace testsupport {

// The message a content load refuses with, or "(accepted)" when it goes through.
inline std::string refusal(const std::function<void()>& action) {
    try {
        action();
    } catch (const engine::LoadError& error) {
        return error.what();
    }
    return "(accepted)";
}

}  // namespace testsupport
