#pragma once

namespace engine {

// Values kept per class rather than per object (singletons, flags every instance shares) outlive every
// engine. Each owning class registers the reset that puts them back as a fresh launch finds them, so
// a process that runs the game again (a test, a fuzz input) starts from the same place.
class ClassWideState {
public:
    using Reset = void (*)();

    // Registers `reset` while statics are initialised: one per owning class, in the file that defines
    // its class-wide values, so an owner linked into the program is always reset with them.
    class Owner {
    public:
        explicit Owner(Reset reset);
    };

    static void resetAll();
};

}  // namespace engine
