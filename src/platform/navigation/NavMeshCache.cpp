/*
 * Names, reads, writes and clears out the files that hold built navigation meshes. key() hashes
 * the inputs of a build, entry() turns the key into a file name, and loading, storing and the
 * search for stale entries all go by that name, while NavMeshFile handles the contents.
 */
#include "platform/navigation/NavMeshCache.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "DetourNavMesh.h"
#include "platform/navigation/NavGeometry.h"
#include "platform/navigation/NavMeshFile.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

constexpr char kExtension[] = ".nav";

// 64-bit FNV-1a over the bytes as they lie in memory, so both the order of the add calls and the
// byte order of the machine shape the result.
class KeyHash {
public:
    void add(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) h_ = (h_ ^ bytes[i]) * 1099511628211ull;
    }
    template <class T>
    void add(const std::vector<T>& items) {
        // The count goes in first so that the split between lists matters: {1, 2} then {3} hashes
        // different bytes from {1} then {2, 3}.
        const std::uint64_t count = items.size();
        add(&count, sizeof count);
        add(items.data(), items.size() * sizeof(T));
    }
    std::uint64_t value() const { return h_; }

private:
    std::uint64_t h_ = 14695981039346656037ull;
};

}  // namespace

std::uint64_t NavMeshCache::key(const NavGeometry& geometry, const NavMeshSettings& settings) {
    KeyHash hash;
    const std::uint32_t versions[] = {NavMeshFile::kFormat, static_cast<std::uint32_t>(DT_NAVMESH_VERSION)};
    hash.add(versions, sizeof versions);
    const float agent[] = {settings.agentRadius, settings.agentHeight, settings.agentMaxClimb,
                           settings.agentMaxSlope, settings.cellSize};
    hash.add(agent, sizeof agent);
    // Millimetres: a shape placed ahead of its object and the collider placed later may round apart.
    std::vector<std::int32_t> quantised(geometry.vertices.size());
    // 1.2341 and 1.2344 both become 1234, while 1.2346 becomes 1235; two values on either side of
    // a half millimetre still part.
    std::transform(geometry.vertices.begin(), geometry.vertices.end(), quantised.begin(),
                   [](float v) { return static_cast<std::int32_t>(std::lround(v * 1000.0f)); });
    hash.add(quantised);
    hash.add(geometry.triangles);
    return hash.value();
}

std::string NavMeshCache::entry(std::uint64_t key) {
    char name[32];
    // Padded to 16 hex digits, so names have one length: key 255 becomes "00000000000000ff.nav".
    std::snprintf(name, sizeof name, "%016llx%s", static_cast<unsigned long long>(key), kExtension);
    return name;
}

NavMeshCache::Found NavMeshCache::load(std::uint64_t key) const {
    const auto bytes = folder_.read(entry(key));
    if (!bytes) return {};
    NavMeshFile::Decoded decoded = NavMeshFile::decode(*bytes, key);
    return {std::move(decoded.mesh), std::move(decoded.refusal)};
}

bool NavMeshCache::hasEntry(std::uint64_t key) const {
    // With an error code, exists() answers false on a file system error instead of throwing.
    std::error_code error;
    const fs::path dir = folder();
    return !dir.empty() && fs::exists(dir / entry(key), error);
}

bool NavMeshCache::store(std::uint64_t key, const std::string& scene, const dtNavMesh& mesh) const {
    // Writes before removing, so a failed write leaves the older entries in place. A stale file
    // that cannot be removed is passed over and the store still counts as done.
    if (!folder_.write(entry(key), NavMeshFile::encode(key, scene, mesh))) return false;
    std::error_code error;
    for (const std::string& stale : staleEntries(scene, key)) fs::remove(folder() / stale, error);
    return true;
}

std::vector<std::string> NavMeshCache::staleEntries(const std::string& scene, std::uint64_t key) const {
    std::vector<std::string> stale;
    const fs::path dir = folder();
    std::error_code error;
    if (dir.empty() || !fs::is_directory(dir, error)) return stale;
    const std::string current = entry(key);
    // An error while listing ends the loop, and the entries found so far are still returned.
    for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name == current || it->path().extension() != kExtension) continue;
        const auto bytes = folder_.read(name);
        if (bytes && NavMeshFile::scene(*bytes) == scene) stale.push_back(name);
    }
    // Directory order is unspecified; sorting makes the result repeatable.
    std::sort(stale.begin(), stale.end());
    return stale;
}

}  // namespace engine
