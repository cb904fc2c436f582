#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace engine {

class Engine;

// A named, tagged node of the scene graph owning its components. The engine owns
// every object; parents list their children in order.
class GameObject {
public:
    GameObject(Engine& engine, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void setActive(bool on);

    // Mutable access counts as a possible move (see Transform).
    Transform& transform() {
        transform_.markMoved();
        return transform_;
    }
    const Transform& transform() const { return transform_; }

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    GameObject* child(std::size_t index) const {
        return index < children_.size() ? children_[index] : nullptr;
    }
    void setParent(GameObject* parent, bool keepWorldPlacement = true);
    // Slash-separated names below this object, e.g. "Panel/Button".
    GameObject* findChild(std::string_view path) const;
    // Slash-separated names from the scene root down to this object.
    std::string path() const;

    Component* addComponent(std::unique_ptr<Component> component);
    template <class T>
    T* addComponent() {
        return static_cast<T*>(addComponent(std::make_unique<T>()));
    }
    template <class T>
    T* getComponent() const {
        for (const auto& c : components_)
            if (auto* typed = dynamic_cast<T*>(c.get()); typed && !c->destroyed()) return typed;
        return nullptr;
    }
    Component* getComponent(std::string_view typeName) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) {
        std::vector<T*> found;
        collect<T>(found, includeInactive);
        return found;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls the named operation on every component that declares it.
    bool sendMessage(const std::string& operation);

    Engine& engine() const { return engine_; }
    const Lifetime& lifetime() const { return lifetime_; }
    bool destroyed() const { return !lifetime_.alive(); }

private:
    friend class Engine;
    friend class Transform;

    template <class T>
    void collect(std::vector<T*>& found, bool includeInactive) {
        if (!includeInactive && !activeInHierarchy()) return;
        for (const auto& c : components_)
            if (auto* typed = dynamic_cast<T*>(c.get()); typed && !c->destroyed()) found.push_back(typed);
        for (GameObject* child : children_) child->collect(found, includeInactive);
    }
    void refreshActivity();
    void detachFromParent();

    Engine& engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool held_ = false;  // built but not yet handed to the frame loop
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform transform_{*this};
    Lifetime lifetime_;
};

}  // namespace engine
