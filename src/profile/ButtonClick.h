#pragma once

#include <memory>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"

// The process's one button-click player; copies in later scenes remove themselves.
class ButtonClick : public engine::Component {
    SNIPER_COMPONENT(ButtonClick)

public:
    std::shared_ptr<engine::AudioClip> ButtonSound;

    static ButtonClick* Instance() { return instance.get(); }
    // Puts the class-wide values back as a fresh launch finds them.
    static void resetClassWideState();

    void reflect(engine::FieldVisitor& v) override {
        engine::field(v, "ButtonSound", ButtonSound);
        v.operation("PlayButtonSound", &ButtonClick::PlayButtonSound);
    }
    void onCreated() override;
    void onStart() override;
    void PlayButtonSound();

private:
    static engine::Ref<ButtonClick> instance;
    engine::Ref<engine::AudioSource> audioSource;
};
