/*
 * Turns one JSON document into a slightly different one for libFuzzer. The bytes are parsed, a
 * Mutation indexes every value and string of the tree, one random change is applied, and the
 * result is printed back over the input buffer. When the structural route is not possible or not
 * chosen, the untouched bytes go to libFuzzer's own mutator.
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

// Supplied by the libFuzzer runtime at link time, so it is declared here at global scope with C
// linkage.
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
// Added to the strings of every document, so there is something to draw even when it has no string
// or key.
const std::array<const char*, 6> kEdgeStrings{"", "/", "..", "a/b", "Any", "x/../y"};

// Makes a single change to a document it does not own. It keeps raw pointers into the tree, and a
// change can destroy or move the values they point at, so apply is called once and the object then
// dropped.
class Mutation {
public:
    Mutation(json& document, unsigned seed) : random_(seed) { collect(document); }

    void apply() {
        json& node = *nodes_[pick(nodes_.size())];
        switch (pick(6)) {
            case 0:
                node = edgeValue(node);
                break;
            case 1:
                // The explicit copy is complete before the old value goes, so the source may lie
                // inside the node being replaced.
                node = json(*nodes_[pick(nodes_.size())]);
                break;
            case 2:
                dropMember(node);
                break;
            case 3:
                repeatMember(node);
                break;
            case 4:
                // Wraps the value one level deeper: 5 becomes [5].
                node = json::array({node});
                break;
            default:
                node = otherType(node);
                break;
        }
    }

private:
    // Gives an index from 0 to count - 1. The count must not be zero, or the upper bound wraps
    // round; nodes_ holds at least the root, and the member functions return early on empty
    // containers.
    std::size_t pick(std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(random_);
    }

    // Every value, and every string and key as material for new strings.
    void collect(json& document) {
        // An explicit stack keeps deeply nested input from using up the call stack here.
        std::vector<json*> pending{&document};
        while (!pending.empty()) {
            json* node = pending.back();
            pending.pop_back();
            nodes_.push_back(node);
            if (node->is_string()) strings_.push_back(node->get<std::string>());
            // The is_structured test matters: a JSON number, string or boolean iterates over
            // itself as one element, so without it the same node would be pushed forever.
            for (auto it = node->begin(); node->is_structured() && it != node->end(); ++it) {
                if (node->is_object()) strings_.push_back(it.key());
                pending.push_back(&*it);
            }
        }
        for (const char* text : kEdgeStrings) strings_.emplace_back(text);
    }

    json edgeValue(const json& node) {
        // Half of the numbers are scaled by 10 to the power 1 to 12: 2.5 with a draw of 3 becomes
        // 2.5 * 10^4 = 25000. A product that overflows to infinity is printed as null by the
        // library.
        if (node.is_number() && pick(2) == 0)
            return node.get<double>() * std::pow(10.0, double(pick(12) + 1));
        if (node.is_number()) return kEdgeNumbers[pick(kEdgeNumbers.size())];
        if (node.is_boolean()) return !node.get<bool>();
        return strings_[pick(strings_.size())];
    }

    json otherType(const json& node) {
        const std::array<json, 6> choices{nullptr, true, 0, "x", json::array(), json::object()};
        json made = choices[pick(choices.size())];
        // A draw of the node's own type gives null instead, so a string that draws "x" becomes
        // null.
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
        // Copied first, because inserting into an array may move its elements. An object gets the
        // copy under a drawn key, replacing any member already there: {"a":1,"b":2} can become
        // {"a":1,"b":1}.
        json copy = *std::next(node.begin(), static_cast<std::ptrdiff_t>(pick(node.size())));
        if (node.is_array())
            node.insert(std::next(node.begin(), static_cast<std::ptrdiff_t>(pick(node.size() + 1))), copy);
        else
            node[strings_[pick(strings_.size())]] = std::move(copy);
    }

    std::minstd_rand random_;
    std::vector<json*> nodes_;
    std::vector<std::string> strings_;
};

}  // namespace

std::size_t JsonMutator::mutate(std::uint8_t* data, std::size_t size, std::size_t maxSize, unsigned seed) {
    // With exceptions switched off, malformed or empty input yields a discarded value.
    json document = json::parse(data, data + size, nullptr, false);
    // Seeds divisible by 3 take the byte route even for valid JSON.
    if (document.is_discarded() || seed % 3 == 0) return LLVMFuzzerMutate(data, size, maxSize);
    Mutation(document, seed).apply();
    // Prints without whitespace; the replace handler keeps dump from throwing on invalid UTF-8.
    const std::string text = document.dump(-1, ' ', false, json::error_handler_t::replace);
    // The buffer still holds the original bytes here, so an oversized result can fall back to
    // mutating those.
    if (text.size() > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
    std::memcpy(data, text.data(), text.size());
    return text.size();
}

}  // namespace fuzzing
