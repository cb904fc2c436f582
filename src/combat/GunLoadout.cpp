/*
 * Converts a gun's bars into rifle settings and writes them to the ScopeGun when the component is
 * created. GunLoadout picks the gun through the table, takes its bars at the stored upgrade level
 * and passes them to GunFeel::of, which is plain arithmetic and touches no rifle.
 */
#include "combat/GunLoadout.h"

#include <cmath>
#include <glm/glm.hpp>
#include <string>

#include "profile/PlayerPrefManager.h"

using engine::field;

namespace {

constexpr float kDamageBase = 60.0f;
constexpr float kDamagePerBar = 10.0f;
constexpr float kRangeBase = 30.0f;
constexpr float kRangePerBar = 20.0f;
constexpr float kSwayBase = 0.5f;
constexpr float kSwayPerBar = 0.04f;
constexpr float kMagnificationBase = 2.0f;  // plus one per MaxZoom bar
constexpr int kFewestSteps = 2;
constexpr float kZoomBarsPerStep = 3.0f;
constexpr float kBoltBase = 1.5f;
constexpr float kBoltPerBar = 0.1f;
constexpr float kReloadBase = 4.0f;
constexpr float kReloadPerBar = 0.3f;

// Steps of equal ratio from the naked eye to the gun's strongest magnification, so each feels the same.
std::vector<float> zoomSteps(float maxZoomBar, float unzoomedFieldOfView) {
    // Bars 1 and 2 give two steps, bar 3 gives three and bar 10 gives five.
    const int steps = kFewestSteps + static_cast<int>(std::floor(maxZoomBar / kZoomBarsPerStep));
    const float strongest = kMagnificationBase + maxZoomBar;
    const float tanHalf = std::tan(glm::radians(unzoomedFieldOfView) * 0.5f);
    std::vector<float> views{unzoomedFieldOfView};
    for (int k = 1; k <= steps; ++k) {
        const float magnification = std::pow(strongest, static_cast<float>(k) / static_cast<float>(steps));
        // Magnification divides the tangent of the half angle, not the angle. For bar 2 and a 60
        // degree view, the magnifications 2 and 4 give about 32.2 and 16.4 degrees.
        views.push_back(glm::degrees(2.0f * std::atan(tanHalf / magnification)));
    }
    return views;
}

}  // namespace

GunFeel GunFeel::of(const GunStats& stats, float unzoomedFieldOfView) {
    GunFeel feel;
    feel.damage = static_cast<int>(std::lround(kDamageBase + kDamagePerBar * stats.Damage));
    feel.falloffRange = kRangeBase + kRangePerBar * stats.Rang;
    // Sway, bolt and reload shrink as their bars grow and rely on bars ending at 10, where they
    // are still 0.1, 0.5 and 1.0.
    feel.swayDegrees = kSwayBase - kSwayPerBar * stats.Stability;
    feel.zoomFieldsOfView = zoomSteps(stats.MaxZoom, unzoomedFieldOfView);
    // Rounds to whole cartridges, so a bar of 4.3 still gives 4 while 4.6 gives 5; the floor of 1
    // prevents an empty clip.
    feel.clipSize = std::max(1, static_cast<int>(std::lround(stats.MagSize)));
    feel.boltSeconds = kBoltBase - kBoltPerBar * stats.FireRate;
    feel.reloadSeconds = kReloadBase - kReloadPerBar * stats.Reloading;
    return feel;
}

void GunLoadout::reflect(engine::FieldVisitor& v) {
    field(v, "table", table);
    field(v, "gun", gun);
}

int GunLoadout::gunInPlay() const {
    const GunTable* guns = table.get();
    if (!guns) return 0;
    return guns->inPlay();
}

// Before the rifle's first frame, which fills its clip and tells the ammunition label.
void GunLoadout::onCreated() {
    engine::ScopeGun* rifle = gun.get();
    const GunTable* guns = table.get();
    // If the rifle, the table or the entry is missing, the rifle keeps its own settings.
    if (!rifle || !guns) return;
    const int index = gunInPlay();
    const GunEntry* entry = guns->entry(index);
    if (!entry) return;
    // Must be read before zoomFieldsOfView is replaced below, since its first element is the
    // unzoomed view.
    const float unzoomed = rifle->zoomFieldsOfView.empty() ? 60.0f : rifle->zoomFieldsOfView.front();
    const GunFeel feel = GunFeel::of(entry->statsAt(GunTable::upgradeLevel(index)), unzoomed);
    rifle->damage = feel.damage;
    rifle->falloffRange = feel.falloffRange;
    rifle->swayDegrees = feel.swayDegrees;
    rifle->zoomFieldsOfView = feel.zoomFieldsOfView;
    rifle->clipSize = feel.clipSize;
    rifle->boltTime = feel.boltSeconds;
    rifle->fireRate = feel.boltSeconds;
    rifle->reloadTime = feel.reloadSeconds;
    if (entry->shotSound) rifle->fireSound = entry->shotSound;
}
