#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/CacheFolder.h"
#include "platform/navigation/NavMeshPtr.h"
#include "platform/navigation/NavMeshSettings.h"

namespace engine {

struct NavGeometry;

// Built navigation meshes kept between runs under $XDG_CACHE_HOME/sniper-scope/navigation, one file per
// key: a hash of the level's static geometry, the agent settings and the file format. A level whose
// geometry changed asks for another key, so its old file is never read; the entry written for the same
// scene under an older key is then stale, and goes when the new one is written.
class NavMeshCache {
public:
    static std::uint64_t key(const NavGeometry& geometry, const NavMeshSettings& settings);
    static std::string entry(std::uint64_t key);

    struct Found {
        NavMeshPtr mesh;
        // Why an entry that exists was not used; empty on a hit or when there is none.
        std::string refusal;
    };
    Found load(std::uint64_t key) const;
    // False when the folder cannot be written; the stale entries of `scene` are removed after a write.
    bool store(std::uint64_t key, const std::string& scene, const dtNavMesh& mesh) const;
    // Entries written for `scene` under another key than `key`.
    std::vector<std::string> staleEntries(const std::string& scene, std::uint64_t key) const;
    std::filesystem::path folder() const { return folder_.path(); }
    bool hasEntry(std::uint64_t key) const;

private:
    CacheFolder folder_{"navigation"};
};

}  // namespace engine
