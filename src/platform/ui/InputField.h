#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/ControlEvent.h"

namespace engine {

// A one-line text entry. While focused it takes the text typed since the last
// frame, up to characterLimit characters (0: no limit); Backspace removes the
// last character and Return ends editing.
class InputField : public Component {
    SNIPER_COMPONENT(InputField)

public:
    std::string text;
    std::string placeholder;
    int characterLimit = 0;
    ControlEvent onValueChanged;
    ControlEvent onEndEdit;

    void reflect(FieldVisitor& v) override;
    void onUpdate() override;
    void onDisable() override;

    bool focused() const { return focused_; }
    // Text typed before the field was focused belongs to nobody; it is dropped.
    void focus();
    // Fires onEndEdit when the field was focused.
    void endEdit();
    // Appends what fits under the limit; fires onValueChanged when the text changed.
    void type(const std::string& typed);
    void erase();

private:
    bool focused_ = false;
};

}  // namespace engine
