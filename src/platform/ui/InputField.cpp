/*
 * Edits the text of a focused field from the input service once per update. New text goes in
 * first, then Backspace, then Return, so a Backspace in the same frame removes the newest
 * character. Lengths and deletions go by UTF-8 characters, so none is cut in half.
 */
#include "platform/ui/InputField.h"

#include "platform/core/Engine.h"
#include "platform/input/TouchInput.h"

namespace engine {

namespace {
// UTF-8 bytes after the first of a character have the form 10xxxxxx.
bool continuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0u) == 0x80u; }

// The limit counts characters, not bytes: typed text is UTF-8.
int characters(const std::string& s) {
    int count = 0;
    for (char byte : s)
        if (!continuation(byte)) ++count;
    return count;
}
}  // namespace

void InputField::reflect(FieldVisitor& v) {
    field(v, "text", text);
    field(v, "placeholder", placeholder);
    field(v, "characterLimit", characterLimit, within(0, 100000));
    field(v, "onValueChanged", onValueChanged);
    field(v, "onEndEdit", onEndEdit);
}

void InputField::onUpdate() {
    if (!focused_) return;
    TouchInput& input = engine().service<engine::TouchInput>();
    if (!input.focusedText().empty()) {
        const std::string typed = input.focusedText();
        input.clearFocusedText();
        type(typed);
    }
    if (input.GetKeyDown("Backspace")) erase();
    if (input.GetKeyDown("Return")) endEdit();
}

void InputField::onDisable() { endEdit(); }

void InputField::focus() {
    if (focused_ || !isActiveAndEnabled()) return;
    focused_ = true;
    engine().service<engine::TouchInput>().clearFocusedText();
}

void InputField::endEdit() {
    if (!focused_) return;
    // Cleared before the event, so a handler that calls endEdit again does not fire it twice.
    focused_ = false;
    onEndEdit.invoke();
}

void InputField::type(const std::string& typed) {
    const std::string before = text;
    // With limit 5 and "abc" present, room is 2: typing "déf" adds "d" and both bytes of "é", then
    // stops at "f". Text already over the limit makes room negative and takes nothing.
    int room = characterLimit > 0 ? characterLimit - characters(text) : characters(typed);
    for (std::size_t i = 0; i < typed.size(); ++i) {
        if (!continuation(typed[i])) {
            if (room <= 0) break;
            --room;
        }
        text += typed[i];
    }
    if (text != before) onValueChanged.invoke();
}

void InputField::erase() {
    if (text.empty()) return;
    while (!text.empty() && continuation(text.back())) text.pop_back();
    // The loop stripped the trailing bytes; this removes the character's first byte.
    if (!text.empty()) text.pop_back();
    onValueChanged.invoke();
}

}  // namespace engine
