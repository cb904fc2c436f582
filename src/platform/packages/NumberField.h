#pragma once

#include <optional>
#include <string_view>

namespace engine {

class Component;

// One whole or decimal number a component declares in reflect(), reached by the
// name scene files give it, so any such field can be animated.
class NumberField {
public:
    static std::optional<float> read(Component& component, std::string_view name);
    // A whole-number field takes the nearest whole number; false when there is no such field.
    static bool write(Component& component, std::string_view name, float value);
};

}  // namespace engine
