#pragma once

#include <memory>
#include <stdexcept>

namespace engine {

// Lifetime token shared by scene objects and components; it is reset the moment
// its owner is destroyed, so every Ref to that owner reads as empty from then on.
class Lifetime {
public:
    Lifetime() : token_(std::make_shared<char>(0)) {}
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;

    std::weak_ptr<const void> watch() const { return token_; }
    bool alive() const { return token_ != nullptr; }
    void end() { token_.reset(); }

private:
    std::shared_ptr<char> token_;
};

// A non-owning reference that turns empty when its target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target) {
        if (target) life_ = target->lifetime().watch();
    }

    T* get() const { return ptr_ && !life_.expired() ? ptr_ : nullptr; }
    T* operator->() const {
        T* target = get();
        if (!target) throw std::logic_error("use of an empty or destroyed reference");
        return target;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<const void> life_;
};

}  // namespace engine
