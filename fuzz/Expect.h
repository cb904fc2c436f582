#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace fuzzing {

// A fault no sanitizer sees: said on standard error, then an abort, so libFuzzer keeps the input.
inline void expect(bool holds, std::string_view what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz check failed: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

}  // namespace fuzzing
