#pragma once

#include <cstddef>
#include <cstdint>

namespace fuzzing {

// Mutates a JSON document by its structure: a value becomes an edge number, another string of the
// document, a copy of another part of it or a value of another type; a member or item is dropped or
// repeated; a value is nested one level deeper; an object of a scene or template tree becomes a copy
// of a template or gets an override (`set`, `add`, `off`, `on`) built from paths, components and fields found
// in the document. Byte-level mutation rarely gets a whole well-formed
// value past the parser; this reaches the loaders' checks of values, references and nesting. Inputs
// that are not JSON, and a share of the others, get libFuzzer's byte mutations instead.
class JsonMutator {
public:
    // The libFuzzer custom mutator contract: mutates in place, returns the new size (at most maxSize).
    static std::size_t mutate(std::uint8_t* data, std::size_t size, std::size_t maxSize, unsigned seed);
};

}  // namespace fuzzing
