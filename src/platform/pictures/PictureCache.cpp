#include "platform/pictures/PictureCache.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace engine {

namespace {

namespace fs = std::filesystem;

// Raised whenever what the drawer writes for the same file changes.
constexpr char kDrawerForm[] = "svg-raw-1";

}  // namespace

fs::path PictureCache::folder() {
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache == '/')
        return fs::path(cache) / "sniper-scope" / "pictures";
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return fs::path(home) / ".cache" / "sniper-scope" / "pictures";
    return {};
}

std::uint64_t PictureCache::hash(const std::string& bytes) {
    std::uint64_t h = 14695981039346656037ull;
    const auto mix = [&h](unsigned char c) {
        h ^= c;
        h *= 1099511628211ull;
    };
    for (const char c : std::string(kDrawerForm)) mix(static_cast<unsigned char>(c));
    for (const char c : bytes) mix(static_cast<unsigned char>(c));
    return h;
}

std::string PictureCache::entry(std::uint64_t hash, const std::string& request) {
    char name[40];
    std::snprintf(name, sizeof name, "%016llx-", static_cast<unsigned long long>(hash));
    return name + request;
}

std::optional<std::vector<std::uint8_t>> PictureCache::read(const std::string& entry) {
    const fs::path dir = folder();
    std::error_code error;
    const std::uintmax_t size = dir.empty() ? 0 : fs::file_size(dir / entry, error);
    if (dir.empty() || error) return std::nullopt;
    std::ifstream in(dir / entry, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
        return std::nullopt;
    return bytes;
}

void PictureCache::write(const std::string& entry, const std::vector<std::uint8_t>& bytes) {
    const fs::path dir = folder();
    std::error_code error;
    if (dir.empty() || (fs::create_directories(dir, error), error)) return;
    const fs::path passing = dir / (entry + ".part" + std::to_string(getpid()));
    {
        std::ofstream out(passing, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) {
            fs::remove(passing, error);
            return;
        }
    }
    fs::rename(passing, dir / entry, error);
    if (error) fs::remove(passing, error);
}

}  // namespace engine
