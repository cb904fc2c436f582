#pragma once

#include <vector>

#include "combat/GunTable.h"
#include "platform/core/Component.h"
#include "platform/packages/ScopeGun.h"

// What a gun's bars mean in play: the numbers the rifle takes from them (docs/guns.md gives the table).
struct GunFeel {
    int damage = 0;
    float falloffRange = 0.0f;  // metres of full damage
    float swayDegrees = 0.0f;
    // The naked eye's view first, then the scope's magnified steps.
    std::vector<float> zoomFieldsOfView;
    int clipSize = 1;
    float boltSeconds = 0.0f;  // also the time between shots
    float reloadSeconds = 0.0f;

    // Each number follows one bar and only grows better as that bar grows.
    static GunFeel of(const GunStats& stats, float unzoomedFieldOfView);
};

// On the player's rifle: when the level starts, arms its ScopeGun with the equipped gun of the table at
// its upgrade level, and its shot sound. An equipped gun the profile does not own is played as gun 0.
class GunLoadout : public engine::Component {
    SNIPER_COMPONENT(GunLoadout)

public:
    engine::Ref<GunTable> table;
    engine::Ref<engine::ScopeGun> gun;

    void reflect(engine::FieldVisitor& v) override;
    void onCreated() override;

    // The table's index of the gun the level plays.
    int gunInPlay() const;
};
