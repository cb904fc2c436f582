/*
 * Runs the settings panel. The value controls write to the stored preferences or an engine
 * service, then showValues reads the values back into sliders and labels, so the screen shows what
 * was kept rather than what was pressed. Opening the panel goes through the same refresh. Key
 * bindings can change outside these methods, so onUpdate compares their version and listening
 * state with the pair last shown and redraws on a difference. The filling_ flag, shared by
 * showValues and the slider handlers, keeps a refresh from being stored as a player's change.
 */
#include "menus/Setting.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioVolumes.h"
#include "platform/core/Engine.h"
#include "platform/core/PrefStore.h"
#include "platform/core/WindowMode.h"
#include "platform/packages/PanelTransition.h"
#include "platform/packages/ShooterInput.h"
#include "profile/PlayerPrefManager.h"
#include "profile/SoundSwitch.h"

using engine::field;
using Action = engine::KeyBindings::Action;

namespace {

// The same keys the first start's quality pick and the shooting kit read.
constexpr const char* kQualityKey = "GraphicsQuality";
constexpr const char* kInvertKey = "InvertY";
constexpr float kHideSeconds = 0.2f;
// Entry i here, in kVolumeNames, in volumeSliders and in volumeTexts belongs to the same bus, so
// all four must keep one order.
constexpr engine::AudioBus kVolumeBuses[] = {engine::AudioBus::Master, engine::AudioBus::Music,
                                             engine::AudioBus::Effects};
constexpr const char* kVolumeNames[] = {"Master volume", "Music volume", "Effects volume"};
// Indexed by the GraphicsQuality value, so the order must follow that enum.
constexpr const char* kQualityNames[] = {"Low", "Medium", "High"};

// There is no default label, so a compiler can warn when a new action is missed; until it gets a
// case, it would read as the free cursor.
const char* shownName(Action action) {
    switch (action) {
        case Action::Fire:
            return "Fire";
        case Action::Scope:
            return "Scope";
        case Action::Reload:
            return "Reload";
        case Action::ZoomIn:
            return "Zoom in";
        case Action::ZoomOut:
            return "Zoom out";
        case Action::Pause:
            return "Pause";
        case Action::Help:
            return "Help";
        case Action::HoldBreath:
            return "Hold breath";
        case Action::FreeCursor:
            break;
    }
    return "Free cursor (hold)";
}

void write(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* shown = label.get()) shown->text = text;
}

void show(const engine::Ref<engine::GameObject>& object, bool on) {
    if (engine::GameObject* shown = object.get()) shown->setActive(on);
}

// Rounds to the nearest whole number, so 49.6 gives 50 where a plain cast would give 49. An unset
// slider reads as 0.
int sliderValue(const engine::Ref<engine::Slider>& slider) {
    return slider ? static_cast<int>(std::lround(slider->value())) : 0;
}

engine::PanelTransition* transitionOf(engine::Engine& engine, const engine::GameObject& panel) {
    for (engine::PanelTransition* transition : engine.findObjectsOfType<engine::PanelTransition>())
        if (transition->panel.get() == &panel) return transition;
    return nullptr;
}

// Words the result of a rebind. If Fire takes K from Reload and Reload gets J, the text is "Fire
// is now on K; Reload moved to J". A swap must carry the other action, because it is dereferenced
// without a check.
std::string noticeOf(const engine::KeyBindings::Change& change, const engine::KeyBindings& keys) {
    const std::string name = shownName(change.action);
    switch (change.outcome) {
        case engine::KeyBindings::Outcome::Bound:
            return name + " is now on " + change.input;
        case engine::KeyBindings::Outcome::Swapped:
            return name + " is now on " + change.input + "; " + shownName(*change.other) + " moved to " +
                   keys.input(*change.other);
        case engine::KeyBindings::Outcome::Refused:
            break;
    }
    // A refusal without another action is about the action itself; with one, it is the other
    // action that would be left without a keyboard key.
    if (!change.other) return name + " needs a keyboard key";
    return change.input + " stays with " + shownName(*change.other) + ", which needs a keyboard key";
}

}  // namespace

void Setting::reflect(engine::FieldVisitor& v) {
    field(v, "OnSound", OnSound);
    field(v, "OffSound", OffSound);
    // Exactly three, because showValues uses the slider's index for the texts, the buses and the
    // names alike.
    field(v, "volumeSliders", volumeSliders, engine::within(3, 3));
    field(v, "volumeTexts", volumeTexts, engine::within(3, 3));
    field(v, "sensitivitySlider", sensitivitySlider);
    field(v, "sensitivityText", sensitivityText);
    field(v, "invertText", invertText);
    field(v, "qualityText", qualityText);
    field(v, "displayText", displayText);
    field(v, "sizeText", sizeText);
    // One text per action, since showBindings looks up kActions by the text's index.
    field(v, "bindingTexts", bindingTexts,
          engine::within(engine::KeyBindings::kActionCount, engine::KeyBindings::kActionCount));
    field(v, "bindingNotice", bindingNotice);
    field(v, "sections", sections, engine::atLeast(1));
    v.operation("Onpanal", &Setting::Onpanal);
    v.operation("OffPanal", &Setting::OffPanal);
    v.operation("DisableSound", &Setting::DisableSound);
    v.operation("EnableSound", &Setting::EnableSound);
    v.operation("Quality", &Setting::Quality);
    v.operation("VolumeChanged", &Setting::VolumeChanged);
    v.operation("SensitivityChanged", &Setting::SensitivityChanged);
    v.operation("ToggleInvertY", &Setting::ToggleInvertY);
    v.operation("ToggleFullscreen", &Setting::ToggleFullscreen);
    v.operation("NextWindowSize", &Setting::NextWindowSize);
    v.operation("Rebind", &Setting::Rebind);
    v.operation("ResetControls", &Setting::ResetControls);
    v.operation("ShowSection", &Setting::ShowSection);
}

void Setting::onEnable() {
    sound_.lookUp(engine());
    // The switch stores 0 for sound on and 1 for off, so this gives full volume or silence.
    engine().service<engine::AudioSystem>().setVolume(1.0f -
                                                      static_cast<float>(PlayerPrefManager::GetBgMusic()));
    for (std::size_t i = 0; i < sections.size(); ++i) show(sections[i], i == 0);
    if (bindingNotice) bindingNotice->text.clear();
    // A change made before the panel opened is no news.
    shownBindings_ = engine().service<engine::KeyBindings>().version();
    // Comes after the version is taken, because showBindings compares against it and would
    // otherwise announce an old change.
    showValues();
}

void Setting::onStart() { showSoundButtons(); }

// A listen ends by itself after a while, and a key may change while the panel is shown.
void Setting::onUpdate() {
    const engine::KeyBindings& keys = engine().service<engine::KeyBindings>();
    if (keys.version() != shownBindings_ || keys.listening().has_value() != shownListening_) showBindings();
}

// Tests the switch as it stands before the caller changes it: switching sound off still clicks,
// switching it on from off is silent.
void Setting::clickIfSoundOn() const {
    if (sound_.IsSFXAvailable && PlayerPrefManager::GetBgMusic() == 0) sound_.playButton();
}

void Setting::showSoundButtons() {
    const bool off = PlayerPrefManager::GetBgMusic() != 0;
    // Each button is shown when it has something to do, so the one that switches sound off appears
    // while sound is on.
    show(OffSound, !off);
    show(OnSound, off);
}

void Setting::applySoundSwitch(int flag) {
    // The switch is stored first, as showSoundButtons reads it back.
    setSoundSwitch(engine(), flag);
    showSoundButtons();
}

void Setting::DisableSound() {
    clickIfSoundOn();
    applySoundSwitch(1);
}

void Setting::EnableSound() {
    clickIfSoundOn();
    applySoundSwitch(0);
}

void Setting::Quality(int i) {
    // Rejected before the click and before the cast, so no value outside the three names is
    // applied or stored.
    if (i < 0 || i > 2) return;
    clickIfSoundOn();
    engine().setGraphicsQuality(static_cast<engine::GraphicsQuality>(i));
    engine().prefs().setInt(kQualityKey, i);
    showValues();
}

void Setting::Onpanal(engine::GameObject* go) {
    // The click comes before the null check, so a button with no panel set still sounds.
    sound_.playButton();
    if (!go) return;
    if (engine::PanelTransition* transition = transitionOf(engine(), *go))
        transition->Show();
    else
        go->setActive(true);
}

void Setting::OffPanal(engine::GameObject* go) {
    sound_.playButton();
    if (!go) return;
    // The transition does its own hiding; the timed fallback below is for panels without one.
    if (engine::PanelTransition* transition = transitionOf(engine(), *go)) return transition->Hide();
    // A Ref rather than the raw pointer, as the panel may be gone when the delay ends.
    engine::Ref<engine::GameObject> panel(go);
    invoke(
        [panel] {
            if (engine::GameObject* hidden = panel.get()) hidden->setActive(false);
        },
        kHideSeconds, engine::Clock::Unscaled);
}

void Setting::VolumeChanged() {
    if (filling_) return;
    // A move of one slider stores all the buses, as the handler isn't told which slider moved.
    for (std::size_t i = 0; i < volumeSliders.size(); ++i)
        engine::AudioVolumes::store(engine(), kVolumeBuses[i], sliderValue(volumeSliders[i]));
    showValues();
}

void Setting::SensitivityChanged() {
    // Without a slider the value would read as 0, be clamped to the minimum and overwrite the
    // stored sensitivity.
    if (filling_ || !sensitivitySlider) return;
    const int percent =
        std::clamp(sliderValue(sensitivitySlider), engine::ShooterInput::kMinSensitivityPercent,
                   engine::ShooterInput::kMaxSensitivityPercent);
    engine().prefs().setInt("AimSensitivity", percent);
    // Writes the rounded value back to the slider: one left at 62.4 is stored as 62 and then set
    // to 62, if that is within the limits.
    showValues();
}

void Setting::ToggleInvertY() {
    sound_.playButton();
    // Only 1 counts as inverted; a missing key or another number turns to 1 on the first press.
    engine().prefs().setInt(kInvertKey, engine().prefs().getInt(kInvertKey, 0) == 1 ? 0 : 1);
    showValues();
}

void Setting::ToggleFullscreen() {
    sound_.playButton();
    // The stored mode is read whole and one member flipped, so the window size survives the
    // switch.
    engine::WindowMode mode = engine::WindowMode::stored(engine().prefs());
    mode.fullscreen = !mode.fullscreen;
    engine::WindowMode::store(engine(), mode);
    showValues();
}

void Setting::NextWindowSize() {
    sound_.playButton();
    engine::WindowMode mode = engine::WindowMode::stored(engine().prefs());
    const auto& sizes = engine::WindowMode::kSizes;
    const auto at = std::find_if(sizes.begin(), sizes.end(), [&](const engine::WindowMode::Size& size) {
        return size.width == mode.width && size.height == mode.height;
    });
    // A stored size that is not in the list starts again at the first, as does the last one. The
    // end test has to come first, since at + 1 is not valid on end().
    const auto next = at == sizes.end() || at + 1 == sizes.end() ? sizes.begin() : at + 1;
    mode.width = next->width;
    mode.height = next->height;
    engine::WindowMode::store(engine(), mode);
    showValues();
}

void Setting::Rebind(const std::string& action) {
    const auto named = engine::KeyBindings::named(action);
    // An unknown name is logged and left without a click, and a listen already under way is not
    // disturbed.
    if (!named) {
        engine().log().write("Setting: no action named " + action);
        return;
    }
    sound_.playButton();
    engine().service<engine::KeyBindings>().listen(*named);
    // Shows the prompt at once instead of on the next update.
    showBindings();
}

void Setting::ResetControls() {
    sound_.playButton();
    engine().service<engine::KeyBindings>().resetToDefaults();
    write(bindingNotice, "Every action is back on its first key");
    showBindings();
}

void Setting::ShowSection(int index) {
    // The negative test goes first: cast to size_t, -1 would become a huge number.
    if (index < 0 || static_cast<std::size_t>(index) >= sections.size()) return;
    sound_.playButton();
    for (std::size_t i = 0; i < sections.size(); ++i) show(sections[i], static_cast<int>(i) == index);
}

void Setting::showValues() {
    const engine::PrefStore& prefs = engine().prefs();
    // If setValue reports a change, VolumeChanged would run after the first slider is set and
    // store the other sliders' old positions over their saved volumes.
    filling_ = true;
    for (std::size_t i = 0; i < volumeSliders.size(); ++i) {
        const int percent = engine::AudioVolumes::stored(prefs, kVolumeBuses[i]);
        if (volumeSliders[i]) volumeSliders[i]->setValue(static_cast<float>(percent));
        write(volumeTexts[i], std::string(kVolumeNames[i]) + ": " + std::to_string(percent) + "%");
    }
    // Clamped on reading too, so a stored number outside the limits can't reach the slider or the
    // label.
    const int sensitivity = std::clamp(
        prefs.getInt("AimSensitivity", engine::ShooterInput::kDefaultSensitivityPercent),
        engine::ShooterInput::kMinSensitivityPercent, engine::ShooterInput::kMaxSensitivityPercent);
    if (sensitivitySlider) sensitivitySlider->setValue(static_cast<float>(sensitivity));
    // Cleared once the last slider is set; while it stays true, the slider handlers ignore the
    // player.
    filling_ = false;
    write(sensitivityText, "Mouse sensitivity: " + std::to_string(sensitivity) + "%");
    write(invertText, std::string("Invert mouse Y: ") + (prefs.getInt(kInvertKey, 0) == 1 ? "On" : "Off"));
    write(qualityText,
          std::string("Graphics: ") + kQualityNames[static_cast<int>(engine().graphicsQuality())]);
    const engine::WindowMode mode = engine::WindowMode::stored(prefs);
    write(displayText, std::string("Display: ") + (mode.fullscreen ? "Fullscreen" : "Window"));
    write(sizeText, "Window size: " + std::to_string(mode.width) + " x " + std::to_string(mode.height));
    showBindings();
}

void Setting::showBindings() {
    const engine::KeyBindings& keys = engine().service<engine::KeyBindings>();
    const auto listening = keys.listening();
    for (std::size_t i = 0; i < bindingTexts.size(); ++i) {
        const Action action = engine::KeyBindings::kActions[i];
        // With no listen under way the optional is empty and equals no action, so each line shows
        // its input.
        const std::string bound = listening == action ? "press a key or button" : keys.input(action);
        write(bindingTexts[i], std::string(shownName(action)) + ": " + bound);
    }
    // The notice changes only when the version has moved since the last draw, so redrawing for
    // another reason leaves the text alone. While a listen is open it waits.
    if (keys.version() != shownBindings_ && keys.lastChange() && !listening)
        write(bindingNotice, noticeOf(*keys.lastChange(), keys));
    // Recording both ends the difference that onUpdate looks for; otherwise the texts would be
    // rebuilt every frame.
    shownBindings_ = keys.version();
    shownListening_ = listening.has_value();
}
