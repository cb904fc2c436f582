#pragma once

#include <glm/glm.hpp>
#include <string>

#include "platform/core/Engine.h"
#include "platform/ui/RectTransform.h"

namespace testsupport {

// A canvas widget of `size` pixels centred on `centre`, measured from the canvas's corner, drawn above
// everything made under `parent` before it.
inline engine::GameObject& placedWidget(engine::Engine& engine, engine::GameObject& parent,
                                        const std::string& name, const glm::vec2& centre,
                                        const glm::vec2& size) {
    engine::GameObject& object = engine.createObject(name, &parent);
    engine::RectTransform& rect = *object.addComponent<engine::RectTransform>();
    rect.anchorMin = rect.anchorMax = {0, 0};
    rect.anchoredPosition = centre;
    rect.sizeDelta = size;
    return object;
}

}  // namespace testsupport
