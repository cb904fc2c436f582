#include "app/GameComponents.h"

#include "level/LevelManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/packages/ScopeGun.h"
#include "platform/packages/ShooterInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "profile/ButtonClick.h"
#include "profile/CheckSound.h"
#include "profile/Data.h"

void registerGameComponents(engine::ComponentRegistry& registry) {
    registry.add<engine::AudioSource>();
    registry.add<engine::Text>();
    registry.add<engine::Image>();
    registry.add<engine::Button>();
    registry.add<engine::Slider>();
    registry.add<engine::ScopeGun>();
    registry.add<engine::ShooterInput>();
    registry.add<ButtonClick>();
    registry.add<CheckSound>();
    registry.add<Data>();
    registry.add<LevelManager>();
}
