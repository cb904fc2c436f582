#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/navigation/NavMeshPtr.h"
#include "platform/navigation/NavMeshSettings.h"

namespace engine {

// The bytes of one cached mesh: a header naming its key and scene, a checksum over the rest, the
// mesh's parameters, then its tiles as Detour lays them out. Written and read on the same machine,
// so numbers keep the machine's own byte order.
class NavMeshFile {
public:
    // Raised whenever the builder or this layout changes; it is part of every key, so older files are
    // simply never asked for.
    static constexpr std::uint32_t kFormat = 1;

    struct Decoded {
        NavMeshPtr mesh;      // null when refused
        std::string refusal;  // why, as "is cut short"
    };

    static std::vector<std::uint8_t> encode(std::uint64_t key, const std::string& scene,
                                            const dtNavMesh& mesh);
    // Refuses bytes that are not a whole, undamaged file written for `key`.
    static Decoded decode(const std::vector<std::uint8_t>& bytes, std::uint64_t key);
    // The scene named in the header, or nothing when the bytes do not start like a cached mesh.
    static std::optional<std::string> scene(const std::vector<std::uint8_t>& bytes);
};

}  // namespace engine
