/*
 * Turns a content file into a JSON value or throws a LoadError that says where and why it was
 * refused. read() first asks problem() about the path, kind and size of the file, then loads the
 * text and hands it to parse(). There a Watch follows the parser's events and keeps a stack of the
 * open objects and arrays, from which it builds the path shown for a repeated key.
 */
#include "platform/core/ContentFile.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <functional>
#include <iterator>
#include <string_view>
#include <system_error>
#include <unordered_set>
#include <vector>

#include "platform/core/SceneBuild.h"
#include "platform/core/SceneLoader.h"

namespace engine {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

[[noreturn]] void refuse(const std::string& file, std::string_view field, std::string_view reason) {
    throw LoadError(SceneBuild::message(file, "-", "-", field, reason));
}

// The parser reports a 1-based byte count; authors need the line and column of it.
std::string position(const std::string& text, std::size_t byte) {
    const std::size_t offset = std::min(byte > 0 ? byte - 1 : 0, text.size());
    const auto begin = text.begin();
    const auto line = 1 + std::count(begin, begin + static_cast<std::ptrdiff_t>(offset), '\n');
    // The search starts before the offset, so a newline at the offset still counts as the end of
    // its own line. On the first line rfind gives npos, and adding 1 wraps it to 0.
    const std::size_t lineStart = offset == 0 ? 0 : text.rfind('\n', offset - 1) + 1;
    return "line " + std::to_string(line) + ", column " + std::to_string(offset - lineStart + 1);
}

// Compares whole path elements, so a sibling such as "assets2" does not pass for "assets". The
// base directory itself is refused too, as nothing of the full path is left.
bool within(const fs::path& base, const fs::path& full) {
    const auto [b, f] = std::mismatch(base.begin(), base.end(), full.begin(), full.end());
    return b == base.end() && f != full.end();
}

// Follows the parse event by event: refuses deep nesting, and repeated keys naming where they are.
class Watch {
public:
    // Keeps a reference, so the file name must outlive the Watch.
    explicit Watch(const std::string& file) : file_(file) {}

    bool operator()(int depth, json::parse_event_t event, const json& parsed) {
        switch (event) {
            case json::parse_event_t::object_start:
            case json::parse_event_t::array_start:
                // The outermost container arrives with depth 0, so depth 255 is the last one
                // accepted.
                if (depth >= ContentFile::kMaxNesting)
                    refuse(file_, "-",
                           "nested deeper than " + std::to_string(ContentFile::kMaxNesting) + " levels");
                // Must run before the push: the new container takes its index in the array around
                // it, not in itself.
                item();
                open_.push_back({event == json::parse_event_t::object_start, {}, {}, 0, 0});
                break;
            case json::parse_event_t::key:
                key(parsed.get_ref<const std::string&>());
                break;
            case json::parse_event_t::value:
                item();
                break;
            case json::parse_event_t::object_end:
            case json::parse_event_t::array_end:
                open_.pop_back();
                break;
        }
        // True keeps the parsed value; false would drop it from the result.
        return true;
    }

private:
    struct Open {
        bool object;
        std::unordered_set<std::string> keys;
        std::string key;
        std::size_t index;
        std::size_t next;
    };

    void item() {
        if (!open_.empty() && !open_.back().object) open_.back().index = open_.back().next++;
    }

    void key(const std::string& name) {
        Open& object = open_.back();
        object.key = name;
        if (!object.keys.insert(name).second) refuse(file_, path(), "duplicate key '" + name + "'");
    }

    // Joins keys with dots and puts array indexes in brackets: key "objects", the third element
    // and key "name" give "objects[2].name".
    std::string path() const {
        std::string text;
        for (const Open& open : open_) {
            if (!open.object)
                text += "[" + std::to_string(open.index) + "]";
            else if (!open.keys.empty())
                (text += text.empty() ? "" : ".") += open.key;
        }
        return text.empty() ? "-" : text;
    }

    const std::string& file_;
    std::vector<Open> open_;
};

}  // namespace

std::string ContentFile::problem(const fs::path& root, const std::string& file) {
    std::error_code error;
    const fs::path base = fs::weakly_canonical(root, error);
    // Skipped after a failure, since a second call would overwrite the first error. Resolving
    // links and ".." here makes the containment test see the real location.
    const fs::path full = error ? fs::path() : fs::weakly_canonical(root / file, error);
    if (error) return "cannot be read: " + error.message();
    if (!within(base, full)) return "lies outside the asset directory";
    const fs::file_status status = fs::status(full, error);
    // Tested before the error code, which may be set for a missing file as well.
    if (status.type() == fs::file_type::not_found) return "file not found";
    if (error) return "cannot be read: " + error.message();
    if (fs::is_directory(status)) return "cannot be read: it is a directory";
    if (!fs::is_regular_file(status)) return "cannot be read: not a regular file";
    const std::uintmax_t size = fs::file_size(full, error);
    if (error) return "cannot be read: " + error.message();
    if (size > kMaxBytes) return "larger than " + std::to_string(kMaxBytes >> 20) + " MiB";
    return {};
}

json ContentFile::read(const fs::path& root, const std::string& file) {
    if (const std::string why = problem(root, file); !why.empty()) refuse(file, "-", why);
    // Cleared so that the message cannot carry the code of an earlier, unrelated failure.
    errno = 0;
    std::ifstream in(root / file, std::ios::binary);
    if (!in) refuse(file, "-", "cannot be read: " + std::generic_category().message(errno));
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) refuse(file, "-", "cannot be read: " + std::generic_category().message(errno));
    // Measured again on the text itself, as the file may have grown since problem() looked at it.
    if (text.size() > kMaxBytes) refuse(file, "-", "larger than " + std::to_string(kMaxBytes >> 20) + " MiB");
    return parse(file, text);
}

json ContentFile::parse(const std::string& file, const std::string& text) {
    Watch watch(file);
    try {
        // std::ref makes the parser call this one Watch instead of a copy of it.
        return json::parse(text, std::ref(watch));
    } catch (const json::parse_error& error) {
        refuse(file, "-", "parse error at " + position(text, error.byte));
    } catch (const json::out_of_range&) {
        refuse(file, "-", "parse error: number too large");
    }
}

}  // namespace engine
