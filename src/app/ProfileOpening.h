#pragma once

#include <iosfwd>
#include <memory>
#include <string>

namespace engine {
class PrefStore;
class PrefStoreError;
}  // namespace engine

// The profile a run plays with: the option's path, else the player's default one.
std::unique_ptr<engine::PrefStore> openProfile(const std::string& option, std::ostream& err);

// What a player reads when the profile failed: what happened and what became of the file.
void reportProfileFailure(const engine::PrefStoreError& error, std::ostream& err);
