#pragma once

#include <array>

namespace engine {

class Engine;
class PrefStore;

// The window the player asked for on the settings screen, kept in the profile ("Fullscreen" 0 or 1,
// "WindowWidth", "WindowHeight") for the next start, and put in force at once where there is a window.
struct WindowMode {
    bool fullscreen = false;
    int width = 1280;
    int height = 720;

    struct Size {
        int width, height;
    };
    // The sizes the settings screen offers, smallest first.
    static constexpr std::array<Size, 4> kSizes{{{1024, 768}, {1280, 720}, {1600, 900}, {1920, 1080}}};

    bool operator==(const WindowMode&) const = default;

    // A stored size outside the offered ones, or a switch other than 0 or 1, is damage: that part reads
    // as the default.
    static WindowMode stored(const PrefStore& prefs);
    // Stores it, and changes the window now when the run has one.
    static void store(Engine& engine, const WindowMode& mode);
};

}  // namespace engine
