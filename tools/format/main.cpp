#include <algorithm>
#include <cstring>
#include <iostream>

#include "AssetFormatter.h"

// sniper_format [--check] DIR...: rewrites every .json file below each DIR in the asset text form;
// with --check it only lists the files it would change.
int main(int argc, char** argv) {
    auto mode = tools::AssetFormatter::Mode::Write;
    int first = 1;
    if (argc > 1 && std::strcmp(argv[1], "--check") == 0) {
        mode = tools::AssetFormatter::Mode::Check;
        first = 2;
    }
    if (first >= argc) {
        std::cerr << "usage: sniper_format [--check] DIR...\n";
        return 2;
    }
    int status = 0;
    for (int i = first; i < argc; ++i) {
        status = std::max(status, tools::AssetFormatter::run(argv[i], mode, std::cout, std::cerr));
    }
    if (status == 1)
        std::cerr << "sniper_format: the files above are not formatted; run sniper_format on them\n";
    return status;
}
