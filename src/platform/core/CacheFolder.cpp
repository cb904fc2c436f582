/*
 * Keeps byte entries as files in a per-area cache folder found through the environment. Both read
 * and write ask path() for the folder on each call, and report failure through their results.
 * Writers fill a file of their own and rename it into place, so they share no lock.
 */
#include "platform/core/CacheFolder.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <thread>

namespace engine {

namespace fs = std::filesystem;

fs::path CacheFolder::path() const {
    // An unset, empty or relative value is passed over, and HOME is tried next.
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache == '/')
        return fs::path(cache) / "sniper-scope" / area_;
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return fs::path(home) / ".cache" / "sniper-scope" / area_;
    return {};
}

std::optional<std::vector<std::uint8_t>> CacheFolder::read(const std::string& entry) const {
    const fs::path dir = path();
    std::error_code error;
    const std::uintmax_t size = dir.empty() ? 0 : fs::file_size(dir / entry, error);
    if (dir.empty() || error) return std::nullopt;
    std::ifstream in(dir / entry, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // A file that shrank after it was measured fails here, while an empty file yields an empty
    // vector.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
        return std::nullopt;
    return bytes;
}

bool CacheFolder::write(const std::string& entry, const std::vector<std::uint8_t>& bytes) const {
    const fs::path dir = path();
    std::error_code error;
    if (dir.empty() || (fs::create_directories(dir, error), error)) return false;
    // Another process, or another thread of this one, may be writing the same entry.
    const std::size_t thread = std::hash<std::thread::id>{}(std::this_thread::get_id());
    const fs::path passing =
        dir / (entry + ".part" + std::to_string(getpid()) + "-" + std::to_string(thread));
    {
        std::ofstream out(passing, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Flushing brings buffered write errors, such as a full disk, to light before the rename.
        if (!out.flush()) {
            fs::remove(passing, error);
            return false;
        }
    }
    // Both names lie in one folder, so the rename replaces an older entry in a single step.
    fs::rename(passing, dir / entry, error);
    if (!error) return true;
    fs::remove(passing, error);
    return false;
}

}  // namespace engine
