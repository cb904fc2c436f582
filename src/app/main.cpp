/*
 * Parses the arguments after the program name and runs the game inside a wrapper that reports
 * failures on std::cerr.
 */
#include <iostream>

#include "app/FailureReport.h"
#include "app/Game.h"

int main(int argc, char** argv) {
    return runReportingFailures(
        [&] {
            const Options options = Options::parse(std::vector<std::string>(argv + 1, argv + argc));
            return runGame(options, std::cout, std::cerr);
        },
        std::cerr);
}
