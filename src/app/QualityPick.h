#pragma once

#include <optional>

#include "app/QualityProbe.h"
#include "platform/core/Engine.h"
#include "platform/core/PrefStore.h"

// The first start with a window picks the graphics quality from this machine's frames: the probe
// sets each level it times on the engine, and its pick is stored in the profile and logged.
class QualityPick {
public:
    // 0 low, 1 medium, 2 high; the settings screen writes the same key.
    static constexpr const char* kProfileKey = "GraphicsQuality";

    // The quality the profile holds, or nothing when it holds none that is valid.
    static std::optional<engine::GraphicsQuality> stored(const engine::PrefStore& prefs);

    explicit QualityPick(engine::Engine& engine, QualityProbe::Rules rules = {});

    // One frame's work, the wait for the display left out.
    void frameDone(double seconds);
    // Also once the player chose a level before the pick was made.
    bool done() const { return probe_.done() || overruled_; }

private:
    void store();

    engine::Engine& engine_;
    QualityProbe probe_;
    bool overruled_ = false;
};
