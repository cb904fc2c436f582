/*
 * Walks from an object up through its parents and combines the enabled groups found on the way.
 * The two flags go through allGroups, where one group with the flag off decides the answer, while
 * alpha is a running product. Nothing is cached, so a changed group counts at the next query.
 */
#include "platform/ui/CanvasGroup.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace engine {

namespace {
// False when any enabled group from the object up has the flag off.
template <class Flag>
bool allGroups(const GameObject& object, Flag flag) {
    for (const GameObject* at = &object; at; at = at->parent()) {
        const CanvasGroup* group = at->getComponent<CanvasGroup>();
        if (group && group->enabled() && !flag(*group)) return false;
    }
    return true;
}
}  // namespace

void CanvasGroup::reflect(FieldVisitor& v) {
    field(v, "alpha", alpha, kUnit);
    field(v, "interactable", interactable);
    field(v, "blocksRaycasts", blocksRaycasts);
}

float CanvasGroup::alphaOf(const GameObject& object) {
    float result = 1.0f;
    for (const GameObject* at = &object; at; at = at->parent()) {
        const CanvasGroup* group = at->getComponent<CanvasGroup>();
        // Clamped because alpha is a public field that code can set out of range; 0.5 inside 0.5
        // gives 0.25.
        if (group && group->enabled()) result *= std::clamp(group->alpha, 0.0f, 1.0f);
    }
    return result;
}

bool CanvasGroup::interactableAt(const GameObject& object) {
    return allGroups(object, [](const CanvasGroup& g) { return g.interactable; });
}

bool CanvasGroup::blocksRaycastsAt(const GameObject& object) {
    return allGroups(object, [](const CanvasGroup& g) { return g.blocksRaycasts; });
}

}  // namespace engine
