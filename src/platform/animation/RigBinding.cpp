/*
 * Connects a scene rig to sampled poses: bind looks up each limb once and remembers where the hips
 * rest, and apply writes a pose through those stored references, so bind has to run before apply
 * has any effect.
 */
#include "platform/animation/RigBinding.h"

#include <algorithm>
#include <deque>

#include "platform/core/GameObject.h"

namespace engine {

// Breadth first, so the part nearest the top of the rig wins a duplicate name.
void RigBinding::bind(GameObject& root) {
    limbs_.fill(nullptr);
    const auto& names = PoseClip::limbNames();
    std::deque<GameObject*> open(root.children().begin(), root.children().end());
    while (!open.empty()) {
        GameObject* next = open.front();
        open.pop_front();
        const auto named = std::find(names.begin(), names.end(), next->name());
        if (named != names.end()) {
            Ref<GameObject>& slot = limbs_[static_cast<std::size_t>(named - names.begin())];
            if (!slot) slot = next;
        }
        open.insert(open.end(), next->children().begin(), next->children().end());
    }
    // Rest is wherever the hips stand now, so bind belongs before the first apply: binding a rig
    // already shifted by a body offset would make that shift part of the rest.
    if (GameObject* hips = limbs_[PoseClip::Hips].get()) hipsRest_ = hips->transform().localPosition;
}

void RigBinding::apply(const PoseClip::Pose& pose) const {
    for (std::size_t limb = 0; limb < PoseClip::LimbCount; ++limb)
        if (GameObject* target = limbs_[limb].get()) target->transform().localRotation = pose.limbs[limb];
    if (GameObject* hips = limbs_[PoseClip::Hips].get())
        hips->transform().localPosition = hipsRest_ + pose.bodyOffset;
}

}  // namespace engine
