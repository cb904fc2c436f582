/*
 * Names cache entries and passes their bytes to and from one folder object. A caller hashes the
 * picture's bytes, joins that hash and a request into an entry name, then reads or writes under
 * it. What the stored bytes mean is left to the caller.
 */
#include "platform/pictures/PictureCache.h"

#include <cstdio>

#include "platform/core/CacheFolder.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

// Raised whenever what the drawer writes for the same file changes.
constexpr char kDrawerForm[] = "svg-raw-1";

const CacheFolder kFolder("pictures");

}  // namespace

fs::path PictureCache::folder() { return kFolder.path(); }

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
    // Sixteen zero-padded hex digits and a dash make 17 characters, which the buffer holds with
    // room to spare.
    std::snprintf(name, sizeof name, "%016llx-", static_cast<unsigned long long>(hash));
    return name + request;
}

std::optional<std::vector<std::uint8_t>> PictureCache::read(const std::string& entry) {
    return kFolder.read(entry);
}

void PictureCache::write(const std::string& entry, const std::vector<std::uint8_t>& bytes) {
    kFolder.write(entry, bytes);
}

}  // namespace engine
