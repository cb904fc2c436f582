/*
 * Gives components their memory, their link to the engine's frame passes, and their named
 * operations and timed calls. Small components come from one mutex-guarded pool shared by the
 * whole process; larger ones, and builds under the address sanitizer, use the global heap.
 * Enabling a component or leaving a pass changes flags here and then tells the owning Engine,
 * which keeps the lists. Operations are found by running reflect() with a visitor that reacts to
 * operations alone, and timed calls go to the engine's scheduler.
 */
#include "platform/core/Component.h"

#include <array>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneLoader.h"

namespace engine {

namespace {

// Walks a component's declaration looking for one operation, ignoring fields.
class OperationFinder final : public FieldVisitor {
public:
    explicit OperationFinder(const std::string& wanted) : wanted_(wanted) {}
    std::optional<Operation> found;

    void visit(const char*, int&, const Limits&) override {}
    void visit(const char*, float&, const Limits&) override {}
    void visit(const char*, bool&) override {}
    void visit(const char*, std::string&) override {}
    void visit(const char*, glm::vec3&, const Limits&) override {}
    void visit(const char*, glm::vec4&, const Limits&) override {}
    void visitObject(const char*, Ref<GameObject>&, Need) override {}
    void visitComponent(const char*, const ComponentSlot&, Need) override {}
    void visitClip(const char*, std::shared_ptr<AudioClip>&, Need) override {}
    void visitPrefab(const char*, std::shared_ptr<const Prefab>&, Need) override {}
    void visitSprite(const char*, SpriteName&) override {}
    void visitEvent(const char*, ControlEvent&) override {}
    void visitRecord(const char*, const std::function<void(FieldVisitor&)>&) override {}
    void visitArray(const char*, ArrayAccess&, const Limits&) override {}
    void visitOperation(const char* name, const Operation& operation) override {
        // When a name is declared twice, the first declaration wins.
        if (!found && wanted_ == name) found = operation;
    }

private:
    // Only a reference, so the finder must not outlive the string it was given.
    const std::string& wanted_;
};

// Hands out slots of one size per class from large chunks; freed slots are reused first.
class ComponentPool {
public:
    static constexpr std::size_t kGrain = 8;  // a size that needs 16-byte alignment is a multiple of 16
    static constexpr std::size_t kLargest = 512;

    // Tries the size class's free list, then the unused end of its current chunk, then a new
    // chunk.
    void* allocate(std::size_t size) {
        const std::lock_guard lock(mutex_);
        SizeClass& group = groups_[index(size)];
        if (group.free) return std::exchange(group.free, group.free->next);
        const std::size_t slot = (index(size) + 1) * kGrain;
        // A fresh class has two null pointers, a difference of 0, so its first request refills
        // too. A tail too short for a slot is abandoned.
        if (static_cast<std::size_t>(group.end - group.next) < slot) refill(group);
        return std::exchange(group.next, group.next + slot);
    }

    void release(void* memory, std::size_t size) {
        const std::lock_guard lock(mutex_);
        SizeClass& group = groups_[index(size)];
        // The link is stored in the freed slot itself, which the 8-byte grain leaves room for.
        group.free = ::new (memory) Slot{group.free};
    }

private:
    static constexpr std::size_t kChunkBytes = 64 * 1024;
    struct Slot {
        Slot* next;
    };
    struct SizeClass {
        Slot* free = nullptr;
        std::byte* next = nullptr;
        std::byte* end = nullptr;
    };

    // Rounds up to the grain: 20 bytes gives 27 / 8 - 1 = 2, the class of 24-byte slots, and 512
    // gives 63, the last class. A size of 0 would wrap around, but no object has that size.
    static std::size_t index(std::size_t size) { return (size + kGrain - 1) / kGrain - 1; }

    void refill(SizeClass& group) {
        chunks_.push_back(std::make_unique<std::byte[]>(kChunkBytes));
        group.next = chunks_.back().get();
        group.end = group.next + kChunkBytes;
    }

    std::mutex mutex_;
    std::array<SizeClass, kLargest / kGrain> groups_{};
    // Chunks are only ever added; a released slot returns to its class, not to the heap.
    std::vector<std::unique_ptr<std::byte[]>> chunks_;
};

// Never destroyed: components of static engines may die after any other static.
ComponentPool& pool() {
    static ComponentPool* const shared = new ComponentPool;
    return *shared;
}

// The address sanitizer must see each component as its own block to catch a use after destruction.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

bool pooled(std::size_t size) { return kPooled && size <= ComponentPool::kLargest; }

}  // namespace

void* Component::operator new(std::size_t size) {
    // operator delete repeats this test on the size, so both must decide alike or memory would go
    // back to the wrong allocator. The virtual destructor makes that size the one of the most
    // derived class.
    return pooled(size) ? pool().allocate(size) : ::operator new(size);
}

void Component::operator delete(void* memory, std::size_t size) {
    if (pooled(size))
        pool().release(memory, size);
    else
        ::operator delete(memory, size);
}

void Component::leavePass(FramePass pass) {
    plainHooks_ |= passBit(pass);
    // The running pass is left untouched here; the engine drops the component when it compacts the
    // list.
    if (owner_) engine().passNeedsCompacting(pass);
}

Transform& Component::transform() const { return owner_->transform(); }

Engine& Component::engine() const { return owner_->engine(); }

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Without an owner the flag is merely stored, as there is no engine to tell yet.
    if (owner_) engine().updateActivity(*this);
}

bool Component::isActiveAndEnabled() const { return !destroyed() && enabled_ && owner_->activeInHierarchy(); }

bool Component::callOperation(const std::string& name, const OperationArgument& argument) {
    const std::optional<Operation> operation = findOperation(name);
    return operation && operation->call(*this, argument);
}

std::optional<Operation> Component::findOperation(const std::string& name) {
    OperationFinder finder(name);
    // The declaration is walked anew on each lookup; the finder's empty visits leave the fields as
    // they are.
    reflect(finder);
    return finder.found;
}

void Component::invoke(std::function<void()> call, float delay) {
    engine().scheduler().invoke(*this, std::move(call), delay);
}

void Component::invokeRepeating(std::function<void()> call, float delay, float period) {
    engine().scheduler().invoke(*this, std::move(call), delay, period);
}

void Component::cancelInvoke() { engine().scheduler().cancelCalls(*this); }

void Component::startSequence(Task sequence) { engine().scheduler().start(*this, std::move(sequence)); }

}  // namespace engine
