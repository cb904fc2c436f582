#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

namespace tools {

// Keeps every asset file in one text form, so a change to a scene shows only what it changes:
// two-space indentation, and an array or record on one line where it fits within kColumns
// ("position": [1, 0, 4], {"type": "Image", "fields": {"sprite": "button"}}), else one member or
// item a line.
class AssetFormatter {
public:
    static constexpr std::size_t kColumns = 110;

    enum class Mode { Check, Write };

    // The file's text in that form, ending with a newline.
    static std::string layout(const nlohmann::ordered_json& value);
    // Parses keeping the order of members; a repeated key is refused, as a rewrite would drop one.
    // Throws std::runtime_error.
    static nlohmann::ordered_json parse(const std::string& text);

    // Visits every .json file below `dir` in name order, links aside. Check names each file that would
    // change; Write rewrites them and names each it rewrote. A file that cannot be read or parsed is named
    // with the reason on `errors` and left as it is. Returns 0 when nothing had to change (or
    // everything was written), 1 when Check found a file to change, 2 when a file could not be read.
    static int run(const std::filesystem::path& dir, Mode mode, std::ostream& out, std::ostream& errors);
};

}  // namespace tools
