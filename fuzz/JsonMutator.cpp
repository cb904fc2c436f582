/*
 * Parses the fuzzer's bytes into a JSON tree, makes one random change to it and writes the result
 * back as compact text. A first walk over the tree gathers pointers to its values and pools of
 * strings, paths, templates and component fields; the change then draws both its target and its
 * new content from these, so new references often name things the document really holds. The seed
 * decides between this and byte mutation and also drives the random choices. The gathered pointers
 * lead into the parsed document, so they serve for a single change only.
 */
#include "JsonMutator.h"

#include <array>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

// Supplied by libFuzzer at link time; it is the fallback when the structural path cannot be used.
extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace fuzzing {

namespace {

using nlohmann::json;

// Values at the edges of what the loaders read into ints, floats, sizes and durations.
const std::array<json, 14> kEdgeNumbers{0,
                                        -1,
                                        -0.0,
                                        1e-45,
                                        0.5,
                                        1e39,
                                        -1e39,
                                        1e300,
                                        1.7e308,
                                        2147483648LL,
                                        -2147483649LL,
                                        4294967296LL,
                                        std::numeric_limits<std::int64_t>::max(),
                                        std::numeric_limits<std::uint64_t>::max()};
const std::array<const char*, 6> kEdgeStrings{"", "/", "..", "a/b", "Any", "x/../y"};

class Mutation {
public:
    // The document must outlive this object, which keeps pointers into it.
    Mutation(json& document, unsigned seed) : random_(seed) { collect(document); }

    // Call this once per Mutation: a change can free or move values that the collected pointers
    // still refer to. Some choices leave the document as it was, such as dropping a member from a
    // plain number.
    void apply() {
        // About one change in seven is an override, provided the document has a named object.
        if (!objects_.empty() && pick(7) == 0) return override(*objects_[pick(objects_.size())]);
        json& node = *nodes_[pick(nodes_.size())];
        switch (pick(6)) {
            case 0:
                node = edgeValue(node);
                break;
            case 1:
                // The copy is complete before the node is overwritten, so the source may be the
                // node itself, its parent or something inside it.
                node = json(*nodes_[pick(nodes_.size())]);
                break;
            case 2:
                dropMember(node);
                break;
            case 3:
                repeatMember(node);
                break;
            case 4:
                node = json::array({node});
                break;
            default:
                node = otherType(node);
                break;
        }
    }

private:
    // The count must be at least 1, since 0 would wrap round to the largest size. Callers check
    // the pools that can be empty first.
    std::size_t pick(std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(random_);
    }

    // Every value, and every string and key as material for new strings; the objects of the tree
    // with the paths below each of them, and the fields their components set, as material for overrides.
    void collect(json& document) {
        // An explicit stack, so deeply nested input does not deepen the call stack during this
        // walk.
        std::vector<json*> pending{&document};
        while (!pending.empty()) {
            json* node = pending.back();
            pending.pop_back();
            nodes_.push_back(node);
            if (node->is_string()) strings_.push_back(node->get<std::string>());
            // On a plain value begin() refers to the value itself, so without the is_structured()
            // test the same node would be pushed again without end.
            for (auto it = node->begin(); node->is_structured() && it != node->end(); ++it) {
                if (node->is_object()) strings_.push_back(it.key());
                pending.push_back(&*it);
            }
            if (node->is_object()) collectContent(*node);
        }
        // Added whatever the document holds, so the string and path pools are never empty when
        // pick() draws from them.
        for (const char* text : kEdgeStrings) strings_.emplace_back(text);
        paths_.emplace_back(".");
    }

    // Sorts by shape alone: a string "name" marks a tree object and a string "type" a component,
    // and one node can be both.
    void collectContent(json& node) {
        const auto name = node.find("name");
        if (name != node.end() && name->is_string()) {
            objects_.push_back(&node);
            if (const auto copied = node.find("prefab"); copied != node.end() && copied->is_string())
                templates_.push_back(copied->get<std::string>());
            collectPaths(node, "", 0);
        }
        const auto type = node.find("type");
        const auto fields = node.find("fields");
        if (type == node.end() || !type->is_string()) return;
        // Kept even when it has no fields, because a whole component can still be added elsewhere.
        components_.push_back(&node);
        if (fields == node.end() || !fields->is_object()) return;
        for (auto field = fields->begin(); field != fields->end(); ++field)
            fields_.push_back({type->get<std::string>(), field.key(), &*field});
    }

    // The paths from `node` to the objects below it, a few levels down.
    void collectPaths(const json& node, const std::string& prefix, int depth) {
        const auto children = node.find("children");
        // Depths 0 to 4 are walked, so a path has at most five names. The limit matters because
        // every named object starts a walk of its own. With A holding B holding C, the walk from A
        // gives "B" and "B/C", and the walk from B gives "C".
        if (depth > 4 || children == node.end() || !children->is_array()) return;
        for (const json& child : *children) {
            const auto name = child.is_object() ? child.find("name") : child.end();
            // A child without a string name cannot be part of a path, so this walk skips
            // everything below it too.
            if (!child.is_object() || name == child.end() || !name->is_string()) continue;
            const std::string path = prefix + name->get<std::string>();
            paths_.push_back(path);
            collectPaths(child, path + "/", depth + 1);
        }
    }

    // Gives an object an override of its copy: a field set, an object or component added, an object
    // switched off or on, or first makes it a copy of a template the document names.
    void override(json& object) {
        if (!object.contains("prefab") && !templates_.empty() && pick(2) == 0) {
            object["prefab"] = templates_[pick(templates_.size())];
            return;
        }
        // Paths are pooled over the whole document, so the one drawn may not exist below this
        // object.
        const std::string& path = paths_[pick(paths_.size())];
        switch (pick(3)) {
            case 0: {
                if (fields_.empty()) return;
                const Field& field = fields_[pick(fields_.size())];
                const std::string component = pick(4) == 0 ? field.type + "#1" : field.type;
                // Copied before member() runs, since that may replace the very part of the
                // document the field lies in.
                const json value = pick(2) == 0 ? json(*field.value) : edgeValue(*field.value);
                // With path "Arm/Hand", component "Light", field "range" and value 2, this writes
                // "set": {"Arm/Hand": {"Light": {"range": 2}}}.
                member(member(member(object, "set"), path), component)[field.name] = value;
                break;
            }
            case 1: {
                const bool addObject = components_.empty() || pick(2) == 0;
                // A copy taken before the insertion, so an object can be added to itself without
                // the tree changing under the source.
                const json added = addObject ? json(*objects_[pick(objects_.size())])
                                             : json(*components_[pick(components_.size())]);
                list(member(member(object, "add"), path), addObject ? "objects" : "components")
                    .push_back(added);
                break;
            }
            default:
                list(object, pick(2) == 0 ? "off" : "on").push_back(path);
                break;
        }
    }

    // The object under `key`, made one if it is something else.
    static json& member(json& holder, const std::string& key) {
        json& value = holder[key];
        if (!value.is_object()) value = json::object();
        return value;
    }

    // Works as member() does, but for arrays: an existing array keeps its items, and a value of
    // another type is discarded.
    static json& list(json& holder, const std::string& key) {
        json& value = holder[key];
        if (!value.is_array()) value = json::array();
        return value;
    }

    json edgeValue(const json& node) {
        // Scales by 10 to the power 1 to 12, so 5 may become 5000.0. A result beyond double's
        // range is infinite, which dump() writes as null.
        if (node.is_number() && pick(2) == 0)
            return node.get<double>() * std::pow(10.0, double(pick(12) + 1));
        if (node.is_number()) return kEdgeNumbers[pick(kEdgeNumbers.size())];
        if (node.is_boolean()) return !node.get<bool>();
        // Strings get another string from the pool, and so do null, arrays and objects.
        return strings_[pick(strings_.size())];
    }

    json otherType(const json& node) {
        const std::array<json, 6> choices{nullptr, true, 0, "x", json::array(), json::object()};
        json made = choices[pick(choices.size())];
        // A draw of the type the node already has becomes null, so a string that draws "x" turns
        // into null.
        return made.type() == node.type() ? json(nullptr) : made;
    }

    void dropMember(json& node) {
        if (!node.is_structured() || node.empty()) return;
        const std::size_t at = pick(node.size());
        if (node.is_array())
            node.erase(at);
        else
            node.erase(std::next(node.begin(), static_cast<std::ptrdiff_t>(at)));
    }

    void repeatMember(json& node) {
        if (!node.is_structured() || node.empty()) return;
        // Taken by value because inserting into an array can move its items. The target position
        // may be one past the last item, which appends. In an object the copy goes under a pooled
        // string, replacing any member already there.
        json copy = *std::next(node.begin(), static_cast<std::ptrdiff_t>(pick(node.size())));
        if (node.is_array())
            node.insert(std::next(node.begin(), static_cast<std::ptrdiff_t>(pick(node.size() + 1))), copy);
        else
            node[strings_[pick(strings_.size())]] = std::move(copy);
    }

    struct Field {
        std::string type;
        std::string name;
        // Points into the document being mutated; the two names are copies.
        const json* value;
    };

    std::minstd_rand random_;
    std::vector<json*> nodes_;
    std::vector<std::string> strings_;
    std::vector<json*> objects_;
    std::vector<json*> components_;
    std::vector<std::string> templates_;
    std::vector<std::string> paths_;
    std::vector<Field> fields_;
};

}  // namespace

std::size_t JsonMutator::mutate(std::uint8_t* data, std::size_t size, std::size_t maxSize, unsigned seed) {
    json document = json::parse(data, data + size, nullptr, false);
    // Seeds divisible by 3 go to byte mutation even for valid JSON, so the parser itself is still
    // exercised.
    if (document.is_discarded() || seed % 3 == 0) return LLVMFuzzerMutate(data, size, maxSize);
    Mutation(document, seed).apply();
    const std::string text = document.dump(-1, ' ', false, json::error_handler_t::replace);
    // Only the parsed tree has changed so far, so data still holds the original input for the byte
    // mutation.
    if (text.size() > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
    std::memcpy(data, text.data(), text.size());
    return text.size();
}

}  // namespace fuzzing
