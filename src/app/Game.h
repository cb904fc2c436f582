#pragma once

#include <filesystem>
#include <iosfwd>

#include "app/Options.h"
#include "platform/core/WindowMode.h"

namespace engine {
class Engine;
class PrefStore;
}  // namespace engine

// The whole program behind main(): returns the exit code.
int runGame(const Options& options, std::ostream& out, std::ostream& err);

// Builds the services a run needs: components, sounds and the build order of the asset directory.
void prepareEngine(engine::Engine& engine, const std::filesystem::path& assets);

// The asset directory: the option's, else the one installed or built with the executable.
std::filesystem::path resolveAssets(const std::string& option);

// The window a run opens: what the command line says, else what the settings stored.
engine::WindowMode startWindow(const Options& options, const engine::PrefStore& prefs);
