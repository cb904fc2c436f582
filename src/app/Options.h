#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"

// A refused command line; the message says what is wrong.
class OptionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Options {
    bool help = false;
    bool check = false;
    bool headless = false;
    std::string assets;
    std::string profile;
    std::string scene;
    std::string input;
    bool bot = false;
    std::optional<std::uint32_t> seed;
    // Where the device's local clock starts (100-nanosecond ticks since the start of year 1, local time);
    // it runs on with the unscaled clock, so a run's daily timers open the same way every time.
    std::optional<std::uint64_t> clock;
    std::optional<double> quitAfter;
    bool timings = false;
    // Without --window or --fullscreen the window is the one the profile's settings ask for.
    bool windowGiven = false;
    int windowWidth = 1280;
    int windowHeight = 720;
    bool fullscreen = false;
    // Only for this run; without it the profile's quality applies, or a first start picks one.
    std::optional<engine::GraphicsQuality> quality;
    // Files to save and the unscaled second at which each is taken.
    std::vector<std::pair<std::string, double>> screenshots;

    static Options parse(const std::vector<std::string>& arguments);
    static std::string usage();
};
