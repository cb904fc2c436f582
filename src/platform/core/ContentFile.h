#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

// Reads the JSON content files of an asset directory under the limits every loader shares:
// a file stays inside the directory, is small, nests shallowly and repeats no key.
// Every refusal is a LoadError "FILE: -: -: FIELD: reason".
class ContentFile {
public:
    static constexpr std::uintmax_t kMaxBytes = 4u << 20;
    // Deeper than any object tree and field records the scene loader accepts.
    static constexpr int kMaxNesting = 256;

    // Why `file` (relative to `root`) cannot be read as content, or empty when it can.
    static std::string problem(const std::filesystem::path& root, const std::string& file);
    static nlohmann::json read(const std::filesystem::path& root, const std::string& file);
    // `file` only names the text in messages.
    static nlohmann::json parse(const std::string& file, const std::string& text);
};

}  // namespace engine
