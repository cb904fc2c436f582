#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

// One gun as the showroom shows it, built from its row of the gun table; its index is the gun's number in
// every profile key. The stats are the row's at the gun's upgrade level.
struct Guns {
    engine::Ref<engine::GameObject> m_Gun;
    std::string Name;
    int Price = 0;
    float Damage = 0.0f;
    float Rang = 0.0f;
    float Stability = 0.0f;
    float MaxZoom = 0.0f;
    float MagSize = 0.0f;
    float FireRate = 0.0f;
    float Reloading = 0.0f;
};

// The stat panel: the gun's name and its seven bars, each clamping to its own range.
struct DisplayGunsSpecification {
    engine::Ref<engine::Text> GunName;
    engine::Ref<engine::Slider> Damage;
    engine::Ref<engine::Slider> range;
    engine::Ref<engine::Slider> Stability;
    engine::Ref<engine::Slider> MaxZoom;
    engine::Ref<engine::Slider> MagSize;
    engine::Ref<engine::Slider> FireRate;
    engine::Ref<engine::Slider> Reloading;
    // The number beside each bar, in the bars' order; fewer labels leave the last bars without one.
    std::vector<engine::Ref<engine::Text>> values;

    void reflect(engine::FieldVisitor& v);
};
