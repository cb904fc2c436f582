/*
 * Registers the UI component types with a component registry, one add call for each. Every type is
 * passed as a template argument, so its full class must be included above. A new UI component
 * needs both its include and its add line; both lists run in alphabetical order, which makes a gap
 * easy to spot.
 */
#include "platform/ui/UiComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/KeyShortcut.h"
#include "platform/ui/Modal.h"
#include "platform/ui/ObjectSwitch.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace engine {

void registerUiComponents(ComponentRegistry& registry) {
    registry.add<Button>();
    registry.add<Canvas>();
    registry.add<CanvasGroup>();
    registry.add<Image>();
    registry.add<InputField>();
    registry.add<KeyShortcut>();
    registry.add<Modal>();
    registry.add<ObjectSwitch>();
    registry.add<PointerEvents>();
    registry.add<RawImage>();
    registry.add<RectTransform>();
    registry.add<ScrollView>();
    registry.add<Slider>();
    registry.add<Text>();
}

}  // namespace engine
