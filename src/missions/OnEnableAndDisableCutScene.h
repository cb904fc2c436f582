#pragma once

// The cutscene switch's once-per-level placement flags; the level controller
// clears them whenever a level scene starts.
class OnEnableAndDisableCutScene {
public:
    static bool IsFirst;
    static bool IsCompanionFirst;
    // Puts the class-wide values back as a fresh launch finds them.
    static void resetClassWideState();
};
