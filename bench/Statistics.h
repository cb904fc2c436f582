#pragma once

#include <algorithm>
#include <vector>

// The fastest of a benchmark's repetitions, reported beside the mean and median the library gives.
inline double lowest(const std::vector<double>& values) {
    return *std::min_element(values.begin(), values.end());
}
