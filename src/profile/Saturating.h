#pragma once

#include <limits>

// Counters and currencies stop at the 32-bit limits instead of wrapping to the other sign.
inline int saturatingAdd(int value, int amount) {
    int sum = 0;
    if (!__builtin_add_overflow(value, amount, &sum)) return sum;
    return amount > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}
