/*
 * Holds the gun rows and answers which gun is owned, equipped and played by combining them with
 * the profile's stored values. Other lookups go through entry, which turns an index outside the
 * table into null, so a stale number in the profile cannot reach the vector. settleOwnership is
 * the one method here that writes to the profile.
 */
#include "combat/GunTable.h"

#include <algorithm>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Limits.h"
#include "platform/core/PrefStore.h"
#include "profile/PlayerPrefManager.h"

using engine::field;

namespace {
constexpr engine::Limits kStat = engine::within(1, GunTable::kStatMax);
}

void GunEntry::reflect(engine::FieldVisitor& v) {
    field(v, "Name", Name);
    field(v, "Price", Price, engine::within(0, 1000000000));
    field(v, "Damage", Damage, kStat);
    field(v, "Rang", Rang, kStat);
    field(v, "Stability", Stability, kStat);
    field(v, "MaxZoom", MaxZoom, kStat);
    field(v, "MagSize", MagSize, kStat);
    field(v, "FireRate", FireRate, kStat);
    field(v, "Reloading", Reloading, kStat);
    field(v, "model", model);
    field(v, "shotSound", shotSound);
    field(v, "picture", picture);
}

GunStats GunEntry::stats() const {
    return {static_cast<float>(Damage),   static_cast<float>(Rang),    static_cast<float>(Stability),
            static_cast<float>(MaxZoom),  static_cast<float>(MagSize), static_cast<float>(FireRate),
            static_cast<float>(Reloading)};
}

GunStats GunEntry::statsAt(int level) const {
    GunStats s = stats();
    const float raise =
        GunTable::kUpgradeStep * static_cast<float>(std::clamp(level, 0, GunTable::kMaxUpgrade));
    // The pointers lead into the local copy, so the row itself is unchanged. A bar of 9 at level 5
    // would be 10.5 and is held at 10.
    for (float* bar : {&s.Damage, &s.Rang, &s.MagSize, &s.FireRate})
        *bar = std::min(*bar + raise, GunTable::kStatMax);
    return s;
}

bool GunEntry::canUpgrade(int level) const {
    if (level < 0 || level >= GunTable::kMaxUpgrade) return false;
    const GunStats now = statsAt(level);
    // The lowest of the four raised bars decides: while it is below the maximum, an upgrade still
    // has an effect. If the lowest starts at 9, level 3 gives 9.9 and allows another, while level
    // 4 reaches 10 and does not.
    return std::min({now.Damage, now.Rang, now.MagSize, now.FireRate}) < GunTable::kStatMax;
}

void GunTable::reflect(engine::FieldVisitor& v) { field(v, "guns", guns, engine::atLeast(1)); }

const GunEntry* GunTable::entry(int index) const {
    if (index < 0 || index >= count()) return nullptr;
    return &guns[static_cast<std::size_t>(index)];
}

int GunTable::upgradeLevel(int index) {
    // Stored values outside the range are pulled into it, so callers can use the level without
    // checking.
    return std::clamp(PlayerPrefManager::GetGunUpgrade(std::to_string(index)), 0, kMaxUpgrade);
}

int GunTable::equipped() const {
    const int current = PlayerPrefManager::GetCurrentGun();
    return entry(current) ? current : 0;
}

bool GunTable::owned(int index) const {
    return entry(index) && PlayerPrefManager::GetGunsLock(std::to_string(index)) == 1;
}

int GunTable::inPlay() const {
    const int current = PlayerPrefManager::GetCurrentGun();
    if (owned(current)) return current;
    for (int g = 0; g < count(); ++g)
        if (owned(g)) return g;
    return 0;
}

void GunTable::settleOwnership() {
    if (count() == 0) return;
    // When nothing is owned, inPlay falls back to 0, which is the same gun unlocked below; the two
    // must stay in step.
    const bool ownsAny = owned(inPlay());
    const int gun = inPlay();
    // Nothing is written when the equipped gun is already an owned one.
    if (ownsAny && gun == PlayerPrefManager::GetCurrentGun()) return;
    engine::PrefTransaction settle(engine().prefs(), engine::PrefDurability::Synced);
    if (!ownsAny) PlayerPrefManager::SetGunsLock(1, std::to_string(0));
    PlayerPrefManager::SetCurrentGun(gun);
    settle.commit();
}
