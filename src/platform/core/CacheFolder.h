#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// One folder of things kept between runs under $XDG_CACHE_HOME/sniper-scope/AREA (or ~/.cache/...).
// Its entries are only ever shortcuts: one that cannot be read or written is passed by.
class CacheFolder {
public:
    explicit CacheFolder(std::string area) : area_(std::move(area)) {}

    // The folder in use now; empty when neither variable names a home for it.
    std::filesystem::path path() const;
    std::optional<std::vector<std::uint8_t>> read(const std::string& entry) const;
    // Written whole under a passing name and renamed, so a reader never sees half an entry. False when
    // the folder or the entry cannot be written.
    bool write(const std::string& entry, const std::vector<std::uint8_t>& bytes) const;

private:
    std::string area_;
};

}  // namespace engine
