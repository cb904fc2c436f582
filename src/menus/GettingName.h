#pragma once

#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

// The first-run panel where the player types a name. A name is kept once it has something in it after
// trimming; it is cut to kMaxLength code points, and text with control characters or broken UTF-8 is
// refused. Until a name is kept the panel stays, this run and the next.
class GettingName : public engine::Component {
    SNIPER_COMPONENT(GettingName)

public:
    static constexpr int kMaxLength = 16;

    int firstRun = 0;
    engine::Ref<engine::InputField> inputField;
    engine::Ref<engine::GameObject> game;
    engine::Ref<engine::Text> text;
    // Says why a name was not taken; optional.
    engine::Ref<engine::Text> hint;

    void reflect(engine::FieldVisitor& v) override;
    void onStart() override;

    void NameUpdate();

    // The name as it would be stored, or nothing when the typed text cannot be one.
    static std::optional<std::string> accepted(const std::string& typed);

private:
    void say(const std::string& why);
};
