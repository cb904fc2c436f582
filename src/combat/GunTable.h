#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SpriteName.h"

// The numbers of one gun as the showroom's bars show them and play applies them, on a 0 to 10 scale.
struct GunStats {
    float Damage = 0.0f;
    float Rang = 0.0f;
    float Stability = 0.0f;
    float MaxZoom = 0.0f;
    float MagSize = 0.0f;
    float FireRate = 0.0f;
    float Reloading = 0.0f;
};

// One row of the gun table; its index is the gun's number in every profile key.
struct GunEntry {
    std::string Name;
    int Price = 0;  // money
    int Damage = 1;
    int Rang = 1;
    int Stability = 1;
    int MaxZoom = 1;
    int MagSize = 1;
    int FireRate = 1;
    int Reloading = 1;
    std::shared_ptr<const engine::Prefab> model;
    std::shared_ptr<engine::AudioClip> shotSound;
    engine::SpriteName picture;

    void reflect(engine::FieldVisitor& v);
    GunStats stats() const;
    // The stats after `level` upgrades: each raises Damage, Rang, MagSize and FireRate by kUpgradeStep,
    // none past kStatMax.
    GunStats statsAt(int level) const;
    // Whether one more upgrade would still raise a bar.
    bool canUpgrade(int level) const;
};

// The one gun table every screen and level reads: a template copied as the scene root "GunTable".
class GunTable : public engine::Component {
    SNIPER_COMPONENT(GunTable)

public:
    static constexpr float kStatMax = 10.0f;
    static constexpr float kUpgradeStep = 0.3f;
    static constexpr int kMaxUpgrade = 5;
    static constexpr int kUpgradePrice = 500;

    std::vector<GunEntry> guns;

    void reflect(engine::FieldVisitor& v) override;

    // The row of gun `index`, or null outside the table.
    const GunEntry* entry(int index) const;
    int count() const { return static_cast<int>(guns.size()); }
    // The upgrade level the profile holds for gun `index` ("GunUpgrade" + index), within 0..kMaxUpgrade.
    static int upgradeLevel(int index);
    // The equipped gun ("CurrentGun"), gun 0 when the profile names none of the table.
    int equipped() const;
    // Whether the profile owns gun `index` ("GunsLock" + index exactly 1).
    bool owned(int index) const;
    // The gun the levels play: the equipped gun when it is owned, else the first gun owned, else gun 0.
    int inPlay() const;
    // Makes the equipped gun one the player owns, in one synced change: a player who owns no gun yet is
    // given gun 0, and an equipped gun outside the table or not owned is replaced by the gun in play.
    // Nothing else is ever given.
    void settleOwnership();
};
