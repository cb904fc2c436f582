/*
 * Turns typed text into a name fit to store and closes the first-run panel once one is kept.
 * NameUpdate passes the field's text to accepted, which decodes it to code points, refuses or
 * trims it, and encodes the result again. Working on code points rather than bytes keeps the
 * length limit from cutting a character in half. The name and the "savedFirstRun" flag are stored
 * together, and onStart reads that flag to hide the panel on later runs.
 */
#include "menus/GettingName.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "menus/MainMenu.h"
#include "platform/core/Engine.h"
#include "platform/core/PrefStore.h"
#include "profile/Data.h"
#include "profile/PlayerPrefManager.h"

namespace {

// Code points of well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF); nothing
// for anything else.
std::optional<std::vector<std::uint32_t>> decode(const std::string& bytes) {
    std::vector<std::uint32_t> points;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        int extra = 0;
        std::uint32_t point = lead;
        // The smallest code point this sequence length may carry; anything lower is an overlong
        // form and is refused below.
        std::uint32_t lowest = 0;
        if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3, point = lead & 0x07u, lowest = 0x10000;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            // The lead byte gives the top bits and each following byte adds six. For E2 82 AC,
            // point starts as 0x2, becomes 0x82, then 0x20AC.
            extra = 2, point = lead & 0x0Fu, lowest = 0x800;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1, point = lead & 0x1Fu, lowest = 0x80;
        } else if (lead >= 0x80) {
            // What reaches this branch is a stray continuation byte, C0 or C1, or F5 and above,
            // none of which can start a sequence.
            return std::nullopt;
        }
        // Tests that the last byte of the sequence exists before the loop reads it: a three-byte
        // lead at index 0 of a two-byte string gives 0 + 2 >= 2 and is refused.
        if (i + static_cast<std::size_t>(extra) >= bytes.size()) return std::nullopt;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0u) != 0x80u) return std::nullopt;
            point = (point << 6) | (next & 0x3Fu);
        }
        if (point < lowest || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return std::nullopt;
        points.push_back(point);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return points;
}

bool control(std::uint32_t point) { return point < 0x20 || (point >= 0x7F && point <= 0x9F); }

// The inverse of decode for one point. It does no checking of its own, so it must be given points
// that decode has accepted.
void encode(std::uint32_t point, std::string& out) {
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | (point >> 6));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        out += static_cast<char>(0xE0 | (point >> 12));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (point >> 18));
        out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
}

}  // namespace

void GettingName::reflect(engine::FieldVisitor& v) {
    field(v, "inputField", inputField);
    field(v, "game", game);
    field(v, "text", text);
    field(v, "hint", hint, engine::Need::Optional);
    v.operation("NameUpdate", &GettingName::NameUpdate);
}

void GettingName::onStart() {
    // A limit of 0 or one above kMaxLength is replaced; a smaller limit set on the field is kept.
    if (engine::InputField* entry = inputField.get())
        if (entry->characterLimit == 0 || entry->characterLimit > kMaxLength)
            entry->characterLimit = kMaxLength;
    if (engine().prefs().getInt("savedFirstRun") == 0) return;
    if (engine::GameObject* panel = game.get()) panel->setActive(false);
}

std::optional<std::string> GettingName::accepted(const std::string& typed) {
    const auto points = decode(typed);
    if (!points) return std::nullopt;
    for (std::uint32_t point : *points)
        if (control(point)) return std::nullopt;
    std::size_t first = 0;
    std::size_t last = points->size();
    while (first < last && (*points)[first] == ' ') ++first;
    while (last > first && (*points)[last - 1] == ' ') --last;
    if (first == last) return std::nullopt;
    // The cut can leave a space at the new end, so the end is trimmed again. If the sixteenth of
    // twenty characters is a space, the stored name has fifteen.
    last = std::min(last, first + static_cast<std::size_t>(kMaxLength));
    while (last > first && (*points)[last - 1] == ' ') --last;
    std::string name;
    for (std::size_t i = first; i < last; ++i) encode((*points)[i], name);
    return name;
}

void GettingName::NameUpdate() {
    const engine::InputField* entry = inputField.get();
    const auto name = accepted(entry ? entry->text : std::string());
    if (!name) {
        say("Type a name of up to " + std::to_string(kMaxLength) + " characters, with no line breaks");
        return;
    }
    {
        // One transaction holds both writes, so the flag cannot be stored without the name it
        // stands for.
        engine::PrefTransaction record(engine().prefs(), engine::PrefDurability::Normal);
        PlayerPrefManager::SetName(*name);
        engine().prefs().setInt("savedFirstRun", 1);
        record.commit();
    }
    firstRun = 1;
    say("");
    if (engine::GameObject* panel = game.get()) panel->setActive(false);
    if (engine::Text* shown = text.get()) shown->text = *name;
    if (MainMenu* menu = MainMenu::instence.get()) menu->setPriceAndGold();
    Data::RaiseOnUpdateValue();
}

void GettingName::say(const std::string& why) {
    if (engine::Text* line = hint.get()) line->text = why;
}
