#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Text from a command line or a script, in double quotes for a message: control bytes are escaped so the
// message stays one line, and only a prefix is kept so a junk word cannot flood the terminal. Header-only so
// the script parser links on its own.
inline std::string quotedExcerpt(std::string_view text) {
    constexpr std::size_t kKept = 48;
    constexpr char kHex[] = "0123456789abcdef";
    std::size_t kept = text.size() <= kKept ? text.size() : kKept;
    // Never end inside a UTF-8 sequence.
    while (kept < text.size() && kept > 0 && (static_cast<unsigned char>(text[kept]) & 0xC0) == 0x80) --kept;
    std::string out = "\"";
    for (const char c : text.substr(0, kept)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F && c != '"' && c != '\\') {
            out += c;
            continue;
        }
        out += '\\';
        if (c == '"' || c == '\\') {
            out += c;
            continue;
        }
        out += 'x';
        out += kHex[byte >> 4];
        out += kHex[byte & 0xF];
    }
    out += '"';
    if (kept < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}
