#pragma once

// The cutscene switch's once-per-level placement flags; the level controller
// clears them whenever a level scene starts.
class OnEnableAndDisableCutScene {
public:
    static bool IsFirst;
    static bool IsCompanionFirst;
};
