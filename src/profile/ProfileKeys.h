#pragma once

#include <optional>
#include <string>

#include "platform/core/PrefStore.h"

// The value type of every key the game stores, so a profile holding something else under
// one of them is known to be damaged instead of being read as a default.
class ProfileKeys {
public:
    static std::optional<engine::PrefValueType> TypeOf(const std::string& key);
};
