/*
 * Picks the FieldVisitor call for a member by overload resolution on its type, so a component's
 * reflect lists its fields in one form. A vector is wrapped in a stack-held VectorAccess, through
 * which the visitor calls back into field for single items; records and vectors can therefore
 * nest. The wrappers and lambdas refer to the member itself, so a visitor may use them only until
 * its visit call returns.
 */
#pragma once

#include <concepts>
#include <type_traits>
#include <vector>

#include "platform/core/FieldVisitor.h"

namespace engine {

class Prefab;

class Component;

// field(v, "Name", member) routes a member to the visitor method for its type,
// so components declare each field with one uniform line.
template <class T>
concept Record = requires(T& record, FieldVisitor& v) {
    // A component has reflect too; the exclusion below keeps one from being read in place as a
    // record, leaving Ref<T> as its way in.
    record.reflect(v);
}
&&!std::derived_from<T, Component>;

inline void field(FieldVisitor& v, const char* name, int& value, const Limits& limits = {}) {
    v.visit(name, value, limits);
}
inline void field(FieldVisitor& v, const char* name, float& value, const Limits& limits = {}) {
    v.visit(name, value, limits);
}
inline void field(FieldVisitor& v, const char* name, bool& value) { v.visit(name, value); }
inline void field(FieldVisitor& v, const char* name, std::string& value) { v.visit(name, value); }
inline void field(FieldVisitor& v, const char* name, glm::vec3& value, const Limits& limits = {}) {
    v.visit(name, value, limits);
}
inline void field(FieldVisitor& v, const char* name, glm::vec4& value, const Limits& limits = {}) {
    v.visit(name, value, limits);
}
inline void field(FieldVisitor& v, const char* name, ControlEvent& value) { v.visitEvent(name, value); }
inline void field(FieldVisitor& v, const char* name, SpriteName& value) { v.visitSprite(name, value); }

inline void field(FieldVisitor& v, const char* name, Ref<GameObject>& value, Need need = Need::Required) {
    v.visitObject(name, value, need);
}

inline void field(FieldVisitor& v, const char* name, std::shared_ptr<AudioClip>& value,
                  Need need = Need::Required) {
    v.visitClip(name, value, need);
}

inline void field(FieldVisitor& v, const char* name, std::shared_ptr<const Prefab>& value,
                  Need need = Need::Required) {
    v.visitPrefab(name, value, need);
}

template <std::derived_from<Component> T>
void field(FieldVisitor& v, const char* name, Ref<T>& value, Need need = Need::Required) {
    v.visitComponent(name,
                     ComponentSlot{T::TypeName,
                                   [&value](Component* c) {
                                       // A null c clears the reference and counts as success. A
                                       // component of another class also leaves it null but
                                       // returns false, which lets the visitor report the
                                       // mismatch.
                                       T* typed = dynamic_cast<T*>(c);
                                       value = typed;
                                       return typed != nullptr || c == nullptr;
                                   }},
                     need);
}

template <Record T>
void field(FieldVisitor& v, const char* name, T& record) {
    v.visitRecord(name, [&record](FieldVisitor& inner) { record.reflect(inner); });
}

// `each` bounds every item of an array of numbers.
template <class T>
class VectorAccess final : public ArrayAccess {
public:
    VectorAccess(std::vector<T>& items, const Limits& each) : items_(items), each_(each) {}
    std::size_t size() const override { return items_.size(); }
    void resize(std::size_t n) override { items_.resize(n); }
    void element(std::size_t i, FieldVisitor& visitor) override {
        // Only some overloads accept limits, so the call is chosen at compile time. Reference
        // items take the second branch with their default Need::Required, so the JSON reader
        // refuses a null item.
        if constexpr (requires { field(visitor, "", items_[i], each_); })
            field(visitor, "", items_[i], each_);
        else
            field(visitor, "", items_[i]);
    }

private:
    std::vector<T>& items_;
    // Held by value because the overload without item limits passes a temporary.
    Limits each_;
};

template <class T>
void field(FieldVisitor& v, const char* name, std::vector<T>& items, const Limits& count = {}) {
    VectorAccess<T> access(items, {});
    v.visitArray(name, access, count);
}

// Item limits are accepted only where the item's own overload takes them; for strings, say, the
// call does not compile instead of dropping them.
template <class T>
requires requires(FieldVisitor& v, T& item, const Limits& limits) { field(v, "", item, limits); }
void field(FieldVisitor& v, const char* name, std::vector<T>& items, const Limits& count,
           const Limits& each) {
    VectorAccess<T> access(items, each);
    v.visitArray(name, access, count);
}

}  // namespace engine
