#pragma once

#include <filesystem>
#include <iosfwd>

#include "app/Options.h"

namespace engine {
class Engine;
}

// The whole program behind main(): returns the exit code.
int runGame(const Options& options, std::ostream& out, std::ostream& err);

// Builds the services a run needs: components, sounds and the build order of the asset directory.
void prepareEngine(engine::Engine& engine, const std::filesystem::path& assets);

// The asset directory: the option's, else the one installed or built with the executable.
std::filesystem::path resolveAssets(const std::string& option);
