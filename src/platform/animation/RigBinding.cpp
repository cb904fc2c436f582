#include "platform/animation/RigBinding.h"

#include <deque>

#include "platform/core/GameObject.h"

namespace engine {

// Breadth first, so the part nearest the top of the rig wins a duplicate name.
void RigBinding::bind(GameObject& root) {
    limbs_.clear();
    std::deque<GameObject*> open(root.children().begin(), root.children().end());
    while (!open.empty()) {
        GameObject* next = open.front();
        open.pop_front();
        limbs_.try_emplace(next->name(), next);
        open.insert(open.end(), next->children().begin(), next->children().end());
    }
    if (const auto hips = limbs_.find("Hips"); hips != limbs_.end())
        hipsRest_ = hips->second->transform().localPosition;
}

void RigBinding::apply(const PoseClip::Pose& pose) const {
    for (const auto& [limb, rotation] : pose.limbs) {
        const auto bound = limbs_.find(limb);
        if (bound == limbs_.end()) continue;
        if (GameObject* target = bound->second.get()) target->transform().localRotation = rotation;
    }
    if (const auto hips = limbs_.find("Hips"); hips != limbs_.end())
        if (GameObject* target = hips->second.get())
            target->transform().localPosition = hipsRest_ + pose.bodyOffset;
}

}  // namespace engine
