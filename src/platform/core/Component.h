#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/core/Task.h"

namespace engine {

class Engine;
class GameObject;
class Transform;

// The per-frame passes; each visits only the components listed for it.
enum class FramePass : std::uint8_t { FixedUpdate, Update, LateUpdate, Gui };
inline constexpr std::size_t kFramePassCount = 4;
constexpr std::uint8_t passBit(FramePass pass) {
    return static_cast<std::uint8_t>(1u << static_cast<unsigned>(pass));
}

// Declares the registry name of a component class, letter for letter as scenes use it.
#define SNIPER_COMPONENT(Class)                     \
public:                                             \
    static constexpr const char* TypeName = #Class; \
    std::string_view typeName() const override { return TypeName; }

// Behaviour attached to a scene object. The engine calls the hooks at the
// moments of the frame; a destroyed component is never called again.
class Component {
public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // Components come from shared chunks, so a pass over them walks memory almost in order.
    static void* operator new(std::size_t size);
    static void operator delete(void* memory, std::size_t size);
    static void* operator new(std::size_t size, std::align_val_t align) {
        return ::operator new(size, align);
    }
    static void operator delete(void* memory, std::size_t size, std::align_val_t align) {
        ::operator delete(memory, size, align);
    }

    virtual std::string_view typeName() const = 0;
    // Scene-set fields and bound operations, declared once.
    virtual void reflect(FieldVisitor& /*v*/) {}

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Engine& engine() const;
    const Lifetime& lifetime() const { return lifetime_; }
    bool destroyed() const { return !lifetime_.alive(); }

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;

    // Calls an operation declared in reflect(); false when there is none of that
    // name or it takes another argument (a reference that died included).
    bool callOperation(const std::string& name, const OperationArgument& argument = {});
    // The declared operation of that name, if any.
    std::optional<Operation> findOperation(const std::string& name);

    // Timed calls on the scaled clock, owned by this component.
    void invoke(std::function<void()> call, float delay);
    void invokeRepeating(std::function<void()> call, float delay, float period);
    void cancelInvoke();
    void startSequence(Task sequence);

    virtual void onCreated() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onStart() {}
    // The defaults take the component off their pass, so overrides must not call them.
    virtual void onUpdate() { leavePass(FramePass::Update); }
    virtual void onLateUpdate() { leavePass(FramePass::LateUpdate); }
    virtual void onFixedUpdate() { leavePass(FramePass::FixedUpdate); }
    virtual void onTriggerEnter(GameObject& /*other*/) {}
    virtual void onCollisionEnter(GameObject& /*other*/) {}
    virtual void onGui() { leavePass(FramePass::Gui); }
    virtual void onDestroy() {}

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Engine;

    void leavePass(FramePass pass);

    GameObject* owner_ = nullptr;
    Lifetime lifetime_;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool active_ = false;           // the last activity the enable/disable hooks reported
    bool queued_ = false;           // waiting for its start call
    std::uint8_t plainHooks_ = 0;   // passes whose hook turned out not overridden
    std::uint8_t listedHooks_ = 0;  // passes that list it
    std::uint64_t order_ = 0;       // registration order, which every pass follows
};

}  // namespace engine
