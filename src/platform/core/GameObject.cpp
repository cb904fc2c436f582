/*
 * Keeps a scene node's activity, its links to parent and children, and its components. A change of
 * the active flag or the parent ends in refreshActivity, which passes the components of the
 * subtree to the engine. Destroyed children and components may still be listed, so the lookups
 * here skip them.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace engine {

GameObject::GameObject(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    if (destroyed() || !activeSelf_ || held_) return false;
    return !parent_ || parent_->activeInHierarchy();
}

void GameObject::setActive(bool on) {
    if (destroyed() || activeSelf_ == on) return;
    activeSelf_ = on;
    refreshActivity();
}

void GameObject::refreshActivity() {
    // Indexes, not iterators: a hook may add components or children.
    for (std::size_t i = 0; i < components_.size(); ++i) engine_.updateActivity(*components_[i]);
    // Copied after the component loop, so children added by those hooks are included while later
    // hooks can change the real list. The parent check skips a child that has moved away
    // meanwhile.
    const auto children = children_;
    for (GameObject* child : children)
        if (!child->destroyed() && child->parent_ == this) child->refreshActivity();
}

void GameObject::detachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

void GameObject::setParent(GameObject* parent, bool keepWorldPlacement) {
    if (parent == parent_) return;
    // Read before the links change, since world placement depends on the old parent. Scale is not
    // carried over.
    const glm::vec3 position = transform_.position();
    const glm::quat rotation = transform_.rotation();
    detachFromParent();
    if (parent) {
        parent_ = parent;
        parent->children_.push_back(this);
    }
    if (keepWorldPlacement) {
        transform_.setPosition(position);
        transform_.setRotation(rotation);
    }
    transform_.markMoved();
    refreshActivity();
}

GameObject* GameObject::findChild(std::string_view path) const {
    const GameObject* node = this;
    // "Panel/Button" takes "Panel", then "Button", and stops on the empty rest; an empty path
    // returns this object. The first live match is final: a later sibling of the same name is not
    // tried if the rest fails below it.
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (GameObject* child : node->children_)
            if (!child->destroyed() && child->name_ == part) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        node = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(node);
}

std::string GameObject::path() const { return parent_ ? parent_->path() + "/" + name_ : name_; }

Component* GameObject::addComponent(std::unique_ptr<Component> component) {
    Component* added = component.get();
    // Owner and list entry are set before the engine sees the component, because updateActivity
    // may run hooks that use them. The argument must not be null.
    added->owner_ = this;
    components_.push_back(std::move(component));
    engine_.registerComponent(*added);
    engine_.updateActivity(*added);
    return added;
}

Component* GameObject::getComponent(std::string_view typeName) const {
    for (const auto& c : components_)
        if (!c->destroyed() && c->typeName() == typeName) return c.get();
    return nullptr;
}

bool GameObject::sendMessage(const std::string& operation) {
    bool handled = false;
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (!c.destroyed() && c.callOperation(operation)) handled = true;
    }
    return handled;
}

}  // namespace engine
