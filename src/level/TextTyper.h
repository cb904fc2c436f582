#pragma once

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/ui/Text.h"

// Types a text into a label one character per tick, with a key click whose volume varies.
class TextTyper : public engine::Component {
    SNIPER_COMPONENT(TextTyper)

public:
    static engine::Ref<TextTyper> instence;
    // Puts the class-wide values back as a fresh launch finds them.
    static void resetClassWideState();

    bool startOnAwake = false;
    engine::Ref<engine::Text> textComp;
    engine::Ref<engine::AudioSource> audioComp;

    void reflect(engine::FieldVisitor& v) override;
    void onCreated() override;

    void UpdateText(const std::string& newText);
    void StartTyping();
    void StopTyping();
    bool IsTyping() const { return typing; }

private:
    void typeNext();
    void finish();

    float typeSpeed = 0.05f;
    float startDelay = 0.0f;
    float volumeVariation = 0.1f;
    int counter = 0;
    std::string textToType;
    bool typing = false;
};
