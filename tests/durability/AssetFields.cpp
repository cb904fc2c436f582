/*
 * Walks a whole JSON asset for components of one type and insists on exactly one match.
 */
#include "AssetFields.h"

#include <fstream>
#include <stdexcept>
#include <vector>

namespace {

using nlohmann::json;

void collect(const json& node, const std::string& type, std::vector<json>& found) {
    if (node.is_array()) {
        for (const json& item : node) collect(item, type, found);
        return;
    }
    if (!node.is_object()) return;
    // A component without fields still counts as a match, with an empty object.
    if (node.contains("type") && node["type"] == type) found.push_back(node.value("fields", json::object()));
    // An override names its components by key, not by a "type" entry, so it needs its own lookup.
    if (node.contains("set") && node["set"].is_object())
        for (const auto& [path, components] : node["set"].items())
            if (components.is_object() && components.contains(type)) found.push_back(components[type]);
    // "set" was handled above and is not entered again, so no override is counted twice.
    for (const auto& [key, value] : node.items())
        if (key != "set") collect(value, type, found);
}

}  // namespace

json componentFields(const std::filesystem::path& file, const std::string& type) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::vector<json> found;
    // Malformed JSON leaves here as the library's own parse error, not as a runtime_error.
    collect(json::parse(in), type, found);
    if (found.size() != 1)
        throw std::runtime_error(file.string() + " writes " + std::to_string(found.size()) + " " + type +
                                 " components, not one");
    return found.front();
}
