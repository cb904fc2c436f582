#pragma once

#include <concepts>
#include <functional>
#include <string>
#include <type_traits>
#include <variant>

#include "platform/core/Ref.h"

namespace engine {

class Component;
class GameObject;

// What an operation takes: nothing, or one constant of one of these kinds.
enum class ArgumentKind { None, Int, Float, Bool, String, Object, Component };

// The one constant a binding hands its operation; references turn empty when
// their target dies.
using OperationArgument =
    std::variant<std::monostate, int, float, bool, std::string, Ref<GameObject>, Ref<Component>>;

inline ArgumentKind kindOf(const OperationArgument& argument) {
    return static_cast<ArgumentKind>(argument.index());
}

// "an int", "a reference to a Camera", as refusals name what an operation takes.
std::string describe(ArgumentKind kind, const char* componentType = nullptr);

template <class T>
struct ArgumentOf;

template <>
struct ArgumentOf<int> {
    static constexpr ArgumentKind kind = ArgumentKind::Int;
    static int from(const OperationArgument& a) { return std::get<int>(a); }
};
template <>
struct ArgumentOf<float> {
    static constexpr ArgumentKind kind = ArgumentKind::Float;
    static float from(const OperationArgument& a) { return std::get<float>(a); }
};
template <>
struct ArgumentOf<bool> {
    static constexpr ArgumentKind kind = ArgumentKind::Bool;
    static bool from(const OperationArgument& a) { return std::get<bool>(a); }
};
template <>
struct ArgumentOf<std::string> {
    static constexpr ArgumentKind kind = ArgumentKind::String;
    static const std::string& from(const OperationArgument& a) { return std::get<std::string>(a); }
};
template <>
struct ArgumentOf<GameObject*> {
    static constexpr ArgumentKind kind = ArgumentKind::Object;
    static GameObject* from(const OperationArgument& a) { return std::get<Ref<GameObject>>(a).get(); }
};
template <std::derived_from<Component> T>
struct ArgumentOf<T*> {
    static constexpr ArgumentKind kind = ArgumentKind::Component;
    static constexpr const char* componentType = T::TypeName;
    static T* from(const OperationArgument& a) { return dynamic_cast<T*>(std::get<Ref<Component>>(a).get()); }
};

// An operation a component declares in reflect(), callable by name from bindings,
// send-message and animation events.
struct Operation {
    ArgumentKind takes = ArgumentKind::None;
    // The class of component a reference argument must name.
    const char* componentType = nullptr;
    // False when the argument is not what the operation takes or no longer names anything.
    std::function<bool(Component&, const OperationArgument&)> call;

    static Operation plain(std::function<void()> body) {
        return {ArgumentKind::None, nullptr,
                [body = std::move(body)](Component&, const OperationArgument& argument) {
                    if (kindOf(argument) != ArgumentKind::None) return false;
                    body();
                    return true;
                }};
    }

    template <class C, class R, class... A>
    static Operation of(R (C::*method)(A...)) {
        return member<C, A...>([method](C& self, auto&&... args) { (self.*method)(args...); });
    }
    template <class C, class R, class... A>
    static Operation of(R (C::*method)(A...) const) {
        return member<C, A...>([method](const C& self, auto&&... args) { (self.*method)(args...); });
    }

private:
    template <class C, class... A, class Invoke>
    static Operation member(Invoke invoke) {
        static_assert(sizeof...(A) <= 1, "an operation takes at most one argument");
        if constexpr (sizeof...(A) == 0) {
            return {ArgumentKind::None, nullptr, [invoke](Component& c, const OperationArgument& argument) {
                        C* self = dynamic_cast<C*>(&c);
                        if (!self || kindOf(argument) != ArgumentKind::None) return false;
                        invoke(*self);
                        return true;
                    }};
        } else {
            using Arg = ArgumentOf<std::remove_cvref_t<A>...>;
            const char* type = nullptr;
            if constexpr (Arg::kind == ArgumentKind::Component) type = Arg::componentType;
            return {Arg::kind, type, [invoke](Component& c, const OperationArgument& argument) {
                        C* self = dynamic_cast<C*>(&c);
                        if (!self || kindOf(argument) != Arg::kind) return false;
                        auto value = Arg::from(argument);
                        if constexpr (std::is_pointer_v<decltype(value)>)
                            if (!value) return false;
                        invoke(*self, value);
                        return true;
                    }};
        }
    }
};

}  // namespace engine
