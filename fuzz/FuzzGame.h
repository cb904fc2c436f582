#pragma once

#include <filesystem>

#include "platform/core/Engine.h"

namespace fuzzing {

// A fresh engine as the game prepares one for loading content: class-wide game state reset, every
// game component, the shipped sounds, an in-memory profile and the asset directory. One per input,
// so no input sees what an earlier one left behind.
class FuzzGame {
public:
    explicit FuzzGame(const std::filesystem::path& assets);

    engine::Engine& engine() { return engine_; }

private:
    engine::Engine engine_;
};

}  // namespace fuzzing
