/*
 * Turns each JSON file below a directory into one canonical text and compares that with the bytes
 * on disk. `run` takes the sorted file list and passes each file through `readAll`, `parse` and
 * `layout`; only a differing text goes on to `replace`, and only in Write mode. No state outlives
 * a call: the text grows in one string handed down the recursion, and failures travel as
 * exceptions to the per-file handler in `run`.
 */
#include "AssetFormatter.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace tools {

namespace {

using Json = nlohmann::ordered_json;

void indent(std::string& out, int depth) { out.append(static_cast<std::size_t>(depth) * 2, ' '); }

// The value on one line, as it is written when it fits.
std::string oneLine(const Json& value) {
    // Empty containers come out of `dump` as {} or [], so the loop below has at least one element.
    if (!value.is_structured() || value.empty()) return value.dump();
    std::string line(1, value.is_object() ? '{' : '[');
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (it != value.begin()) line += ", ";
        // Wrapping the key in a Json value makes `dump` quote and escape it. `key()` is valid only
        // for objects, hence the test.
        if (value.is_object()) line += Json(it.key()).dump() + ": ";
        line += oneLine(*it);
    }
    return line + (value.is_object() ? '}' : ']');
}

void write(std::string& out, const Json& value, int depth) {
    if (!value.is_structured()) {
        out += value.dump();
        return;
    }
    // Measures what already stands on the current line, key included. After `  "position": ` that
    // is 14 bytes, 15 with the comma, so a value of up to 95 bytes stays on the line. Sizes are
    // UTF-8 bytes, so an accented letter counts more than once.
    const std::size_t lineStart = out.rfind('\n') == std::string::npos ? 0 : out.rfind('\n') + 1;
    // The comma that may follow must fit as well.
    const std::size_t used = out.size() - lineStart + 1;
    const std::size_t room = used < AssetFormatter::kColumns ? AssetFormatter::kColumns - used : 0;
    if (const std::string line = oneLine(value); line.size() <= room) {
        out += line;
        return;
    }
    out += value.is_object() ? "{\n" : "[\n";
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (it != value.begin()) out += ",\n";
        indent(out, depth + 1);
        if (value.is_object()) out += Json(it.key()).dump() + ": ";
        write(out, *it, depth + 1);
    }
    out += '\n';
    indent(out, depth);
    out += value.is_object() ? '}' : ']';
}

std::string readAll(const std::filesystem::path& file) {
    // Binary mode keeps line endings as stored, so a file with CRLF differs from the layout and
    // counts as unformatted.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot be opened");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw std::runtime_error("cannot be read");
    return text.str();
}

// Writes beside the file and renames over it, so a failed write leaves the old text.
void replace(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::path temporary = file;
    temporary += ".formatting";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        // Flushing first brings errors from buffered output into the check; the block then closes
        // the stream before the rename.
        out.flush();
        if (!out) throw std::runtime_error("cannot be written");
    }
    std::filesystem::rename(temporary, file);
}

std::vector<std::filesystem::path> jsonFiles(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        // A link is formatted where it leads, if that lies below the directory; rewriting it here would
        // turn it into a copy.
        if (entry.is_regular_file() && !entry.is_symlink() && entry.path().extension() == ".json")
            files.push_back(entry.path());
    }
    // Directory iteration has no specified order; sorting keeps the report stable between runs.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

std::string AssetFormatter::layout(const Json& value) {
    std::string out;
    write(out, value, 0);
    out += '\n';
    return out;
}

Json AssetFormatter::parse(const std::string& text) {
    // One set per open object, innermost last: {"a": {"a": 1}} passes, while {"a": 1, "a": 2}
    // throws.
    std::vector<std::set<std::string>> keys;
    auto watch = [&keys](int, Json::parse_event_t event, Json& parsed) {
        if (event == Json::parse_event_t::object_start) keys.emplace_back();
        if (event == Json::parse_event_t::object_end) keys.pop_back();
        if (event == Json::parse_event_t::key && !keys.back().insert(parsed.get<std::string>()).second) {
            throw std::runtime_error("repeated key " + parsed.dump());
        }
        return true;
    };
    return Json::parse(text, watch);
}

int AssetFormatter::run(const std::filesystem::path& dir, Mode mode, std::ostream& out,
                        std::ostream& errors) {
    std::error_code error;
    if (!std::filesystem::is_directory(dir, error)) {
        errors << dir.string() << ": not a directory\n";
        return 2;
    }
    int status = 0;
    for (const auto& file : jsonFiles(dir)) {
        try {
            const std::string text = readAll(file);
            const std::string formatted = layout(parse(text));
            if (formatted == text) continue;
            // Runs before the name is printed, so a failed write is reported only on `errors`.
            if (mode == Mode::Write) replace(file, formatted);
            out << file.string() << '\n';
            // `max` keeps a 2 left by an earlier file.
            if (mode == Mode::Check) status = std::max(status, 1);
        } catch (const std::exception& e) {
            errors << file.string() << ": " << e.what() << '\n';
            status = 2;
        }
    }
    return status;
}

}  // namespace tools
