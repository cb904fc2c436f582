/*
 * Types a text by a repeating call that appends one character per tick. UpdateText swaps in a new
 * text and restarts; typeNext advances the shared counter and calls finish at the end, which
 * cancels the repeat.
 */
#include "level/TextTyper.h"

#include "platform/core/Engine.h"
#include "profile/PlayerPrefManager.h"

using engine::field;
using engine::Need;

engine::Ref<TextTyper> TextTyper::instence;

void TextTyper::reflect(engine::FieldVisitor& v) {
    field(v, "typeSpeed", typeSpeed, engine::kSeconds);
    field(v, "startDelay", startDelay, engine::kSeconds);
    field(v, "volumeVariation", volumeVariation, engine::kUnit);
    field(v, "startOnAwake", startOnAwake);
    field(v, "textComp", textComp);
    // Replaced on creation by the source on the same object, so a scene may leave it out.
    field(v, "audioComp", audioComp, Need::Optional);
    v.operation("StartTyping", &TextTyper::StartTyping);
    v.operation("StopTyping", &TextTyper::StopTyping);
}

void TextTyper::onCreated() {
    if (!instence) instence = this;
    audioComp = gameObject().getComponent<engine::AudioSource>();
    counter = 0;
    if (textComp) textComp->text.clear();
    if (startOnAwake) StartTyping();
}

void TextTyper::UpdateText(const std::string& newText) {
    // Stopping first cancels the old repeat, rewinds the counter and clears the typing flag, which
    // would otherwise make StartTyping refuse.
    StopTyping();
    if (textComp) textComp->text.clear();
    textToType = newText;
    StartTyping();
}

void TextTyper::StartTyping() {
    if (typing) {
        engine().log().write(gameObject().name() + " : Is already typing!");
        return;
    }
    invokeRepeating([this] { typeNext(); }, startDelay, typeSpeed);
}

void TextTyper::StopTyping() {
    typing = false;
    counter = 0;
    cancelInvoke();
}

void TextTyper::typeNext() {
    // Catches an empty text, which ends on its first tick without a click.
    if (counter >= static_cast<int>(textToType.size())) {
        finish();
        return;
    }
    typing = true;
    if (textComp) textComp->text += textToType[static_cast<std::size_t>(counter)];
    if (audioComp && PlayerPrefManager::GetBgMusic() == 0) audioComp->Play();
    ++counter;
    // With a volumeVariation of 0.1 the volume is drawn between 0.9 and 1.1.
    if (audioComp)
        audioComp->volume = engine().random().range(1.0f - volumeVariation, 1.0f + volumeVariation);
    if (counter == static_cast<int>(textToType.size())) finish();
}

// Unlike StopTyping, this leaves the counter at the end of the text.
void TextTyper::finish() {
    typing = false;
    cancelInvoke();
}
