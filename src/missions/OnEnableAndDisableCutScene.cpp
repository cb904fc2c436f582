/*
 * Defines the storage of the two shared flags, both initially false.
 */
#include "missions/OnEnableAndDisableCutScene.h"

bool OnEnableAndDisableCutScene::IsFirst = false;
bool OnEnableAndDisableCutScene::IsCompanionFirst = false;
