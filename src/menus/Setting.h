#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "profile/ButtonSoundLookup.h"

// The settings panel: the sound switch and graphics quality, and beside them what a desktop player
// expects to set: master, music and effects volume, mouse sensitivity and inverted look, window or
// fullscreen and the window's size, and a key for every action. Each change is stored in the profile
// and applied at once; the panel shows what the profile holds whenever it is shown.
class Setting : public engine::Component {
    SNIPER_COMPONENT(Setting)

public:
    // Shown while sound is off (it switches it on), and shown while sound is on.
    engine::Ref<engine::GameObject> OnSound;
    engine::Ref<engine::GameObject> OffSound;

    // Master, music and effects, 0..100, each with the caption that shows its value.
    std::vector<engine::Ref<engine::Slider>> volumeSliders;
    std::vector<engine::Ref<engine::Text>> volumeTexts;
    engine::Ref<engine::Slider> sensitivitySlider;
    engine::Ref<engine::Text> sensitivityText;
    engine::Ref<engine::Text> invertText;
    engine::Ref<engine::Text> qualityText;
    engine::Ref<engine::Text> displayText;
    engine::Ref<engine::Text> sizeText;
    // One label per action, in the order of KeyBindings::kActions, and the line that says what the last
    // change of a key did.
    std::vector<engine::Ref<engine::Text>> bindingTexts;
    engine::Ref<engine::Text> bindingNotice;
    // The panel's pages; the first is shown when the panel opens.
    std::vector<engine::Ref<engine::GameObject>> sections;

    void reflect(engine::FieldVisitor& v) override;
    void onEnable() override;
    void onStart() override;
    void onUpdate() override;

    void Onpanal(engine::GameObject* go);
    void OffPanal(engine::GameObject* go);
    void DisableSound();
    void EnableSound();
    // 0 low, 1 medium, 2 high; any other level is ignored.
    void Quality(int i);

    void VolumeChanged();
    void SensitivityChanged();
    void ToggleInvertY();
    void ToggleFullscreen();
    void NextWindowSize();
    // The next key, button or wheel notch becomes this action's input.
    void Rebind(const std::string& action);
    void ResetControls();
    void ShowSection(int index);

private:
    // The click rule of the sound and quality buttons: only while sound is on.
    void clickIfSoundOn() const;
    void showSoundButtons();
    void applySoundSwitch(int flag);
    void showValues();
    void showBindings();

    ButtonSoundLookup sound_;
    // Filling the sliders from the profile moves them; that is no change of the player's.
    bool filling_ = false;
    int shownBindings_ = -1;
    bool shownListening_ = false;
};
