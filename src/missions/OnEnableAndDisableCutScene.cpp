/*
 * Holds two class-wide flags and registers their reset function through a file-level owner object,
 * which is constructed during static initialisation.
 */
#include "missions/OnEnableAndDisableCutScene.h"

#include "platform/core/ClassWideState.h"

bool OnEnableAndDisableCutScene::IsFirst = false;
bool OnEnableAndDisableCutScene::IsCompanionFirst = false;

void OnEnableAndDisableCutScene::resetClassWideState() {
    IsFirst = false;
    IsCompanionFirst = false;
}

namespace {
const engine::ClassWideState::Owner kClassWideState(&OnEnableAndDisableCutScene::resetClassWideState);
}  // namespace
