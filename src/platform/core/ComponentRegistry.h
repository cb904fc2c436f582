#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace engine {

// Maps the class names used in scene files to factories.
class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    template <class T>
    void add() {
        add(T::TypeName, [] { return std::make_unique<T>(); });
    }
    void add(std::string name, Factory factory);
    // Null for a name that was never registered.
    std::unique_ptr<Component> create(std::string_view name) const;
    bool contains(std::string_view name) const;
    std::vector<std::string> names() const;

private:
    std::map<std::string, Factory, std::less<>> factories_;
};

}  // namespace engine
