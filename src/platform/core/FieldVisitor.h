#pragma once

#include <cstddef>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/core/Limits.h"
#include "platform/core/Operation.h"
#include "platform/core/Ref.h"
#include "platform/core/SpriteName.h"

namespace engine {

class AudioClip;
class Component;
class ControlEvent;
class GameObject;
class Prefab;

// Whether a scene must supply a reference field.
enum class Need { Required, Optional };

// A typed slot for a reference to a component: the loader finds the component
// of `typeName` on the referenced object and hands it to `assign`.
struct ComponentSlot {
    const char* typeName;
    std::function<bool(Component*)> assign;
};

// An array field seen without its element type.
class ArrayAccess {
public:
    virtual ~ArrayAccess() = default;
    virtual std::size_t size() const = 0;
    virtual void resize(std::size_t n) = 0;
    virtual void element(std::size_t i, class FieldVisitor& visitor) = 0;
};

// The one declaration of a component's scene-set fields and bound operations;
// the scene loader, the asset checker and the tests all walk it.
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    // Numbers come with the values they may take; a vector's limits hold for each component.
    virtual void visit(const char* name, int& value, const Limits& limits) = 0;
    virtual void visit(const char* name, float& value, const Limits& limits) = 0;
    virtual void visit(const char* name, bool& value) = 0;
    virtual void visit(const char* name, std::string& value) = 0;
    virtual void visit(const char* name, glm::vec3& value, const Limits& limits) = 0;
    virtual void visit(const char* name, glm::vec4& value, const Limits& limits) = 0;
    virtual void visitObject(const char* name, Ref<GameObject>& value, Need need) = 0;
    virtual void visitComponent(const char* name, const ComponentSlot& slot, Need need) = 0;
    virtual void visitClip(const char* name, std::shared_ptr<AudioClip>& value, Need need) = 0;
    virtual void visitPrefab(const char* name, std::shared_ptr<const Prefab>& value, Need need) = 0;
    virtual void visitSprite(const char* name, SpriteName& value) = 0;
    virtual void visitEvent(const char* name, ControlEvent& value) = 0;
    virtual void visitRecord(const char* name, const std::function<void(FieldVisitor&)>& body) = 0;
    // `count` bounds how many items the array may hold.
    virtual void visitArray(const char* name, ArrayAccess& array, const Limits& count) = 0;

    // Operations that controls, send-message and animation events may call by name,
    // in one line from a member function, its argument deduced from its parameter:
    // v.operation("ShowInstruction", &LevelManager::ShowInstruction).
    template <class Method>
    requires std::is_member_function_pointer_v<Method>
    void operation(const char* name, Method method) { visitOperation(name, Operation::of(method)); }
    void operation(const char* name, std::function<void()> body) {
        visitOperation(name, Operation::plain(std::move(body)));
    }
    virtual void visitOperation(const char* /*name*/, const Operation& /*operation*/) {}
    // A component turns down the value just read into a field; the loader reports
    // it as that field's error, other visitors ignore it.
    virtual void refuse(const char* /*name*/, const std::string& /*reason*/) {}
};

}  // namespace engine
