#include <iostream>

#include "app/Game.h"

int main(int argc, char** argv) {
    try {
        const Options options = Options::parse(std::vector<std::string>(argv + 1, argv + argc));
        return runGame(options, std::cout, std::cerr);
    } catch (const OptionError& error) {
        std::cerr << "sniper: " << error.what() << '\n';
        return 2;
    }
}
