#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

// The fields of the one component of `type` an asset file (a scene or a template) writes, whether in an
// object of its own or in an override of a copy. Throws std::runtime_error naming the file when there is
// none or more than one, so a price the kill test needs is never guessed.
nlohmann::json componentFields(const std::filesystem::path& file, const std::string& type);
