/*
 * Words an argument kind as a phrase with its article, ready to be put into a refusal message.
 */
#include "platform/core/Operation.h"

namespace engine {

std::string describe(ArgumentKind kind, const char* componentType) {
    switch (kind) {
        case ArgumentKind::None:
            return "no argument";
        case ArgumentKind::Int:
            return "an int";
        case ArgumentKind::Float:
            return "a float";
        case ArgumentKind::Bool:
            return "a bool";
        case ArgumentKind::String:
            return "a string";
        case ArgumentKind::Object:
            return "a reference to an object";
        case ArgumentKind::Component:
            return std::string("a reference to a ") + (componentType ? componentType : "component");
    }
    // Reached only by a value outside the enumerators, since each of them returns above.
    return "an unknown argument";
}

}  // namespace engine
