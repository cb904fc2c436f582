#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// The overlay a screen shows before it loads another scene. Shown, it is carried through that load and
// follows its progress on `bar`, so it stays drawn on the frames between the scenes, and it goes away
// as the new scene plays its first frame. A scene file that fails to load leaves it saying why on
// `status`; `refusalSeconds` later it loads `fallbackScene`. It stays on in the scene file and hides
// itself on its first frame, so it is running when a screen shows it.
class LoadingScreen : public engine::Component {
    SNIPER_COMPONENT(LoadingScreen)

public:
    engine::Ref<engine::Image> bar;
    engine::Ref<engine::Text> status;
    std::string fallbackScene = "2 - MainMenu";
    float refusalSeconds = 3.0f;

    void reflect(engine::FieldVisitor& v) override;
    void onCreated() override;
    void onStart() override;
    void onEnable() override;
    void onDisable() override;
    void onUpdate() override;
    void onGui() override;

    // What the status line says during each step of a load.
    static std::string stepText(const std::string& step);

private:
    enum class State { Hidden, Waiting, Refused };

    bool refuse(const std::string& reason);
    void returnToFallback();
    void showProgress(float fraction, const std::string& text);

    State state_ = State::Hidden;
    bool started_ = false;
};
