#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Drawn pictures kept between runs under $XDG_CACHE_HOME/sniper-scope/pictures (or
// ~/.cache/...), named by a hash of the picture file's bytes and what was asked of it, so a
// later start draws nothing it drew before and an edited file never meets its old raster.
// The cache is only ever a shortcut: one that cannot be read or written is passed by.
class PictureCache {
public:
    // The folder in use now; empty when neither variable names a home for it.
    static std::filesystem::path folder();
    // FNV-1a over the bytes, with the drawer's form folded in so a new drawer starts afresh.
    static std::uint64_t hash(const std::string& bytes);
    // The entry's name for a picture of that hash and a request such as "size" or "64x32".
    static std::string entry(std::uint64_t hash, const std::string& request);

    static std::optional<std::vector<std::uint8_t>> read(const std::string& entry);
    // Written whole under a passing name and renamed, so a reader never sees half an entry.
    static void write(const std::string& entry, const std::vector<std::uint8_t>& bytes);
};

}  // namespace engine
