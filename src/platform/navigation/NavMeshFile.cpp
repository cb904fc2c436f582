/*
 * Turns a Detour navigation mesh into a block of bytes and back, refusing blocks that cannot be
 * restored. Encoding appends the header, parameters and tiles to one growing buffer, then writes
 * the checksum into the gap it left. Decoding walks a cursor over the same fields in the same
 * order, so a change to one side needs the same change on the other. The header, format, key and
 * checksum are tested before a mesh is allocated, and each tile is measured before Detour sees it.
 * A failure comes back as a null mesh with a reason.
 */
#include "platform/navigation/NavMeshFile.h"

#include <cstring>

#include "DetourAlloc.h"
#include "DetourNavMesh.h"

namespace engine {

namespace {

constexpr char kMagic[8] = {'s', 'n', 'i', 'p', 'n', 'a', 'v', '1'};
constexpr std::size_t kMaxScene = 4096;
// The checksum covers everything after magic, format, key and itself.
constexpr std::size_t kBody = sizeof kMagic + sizeof(std::uint32_t) + 2 * sizeof(std::uint64_t);

// Rounds up to a multiple of four: 5 gives 8, while 8 stays 8.
constexpr std::size_t align4(std::size_t size) { return (size + 3) & ~std::size_t{3}; }

// Eight bytes at a time: a mesh of a few megabytes is summed in about a millisecond.
std::uint64_t checksum(const std::uint8_t* bytes, std::size_t size) {
    // Mixing the size into the seed makes the length part of the sum as well as the content.
    std::uint64_t h = 14695981039346656037ull ^ size;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        // memcpy reads the word without needing `bytes + i` to be aligned for eight bytes.
        std::memcpy(&word, bytes + i, 8);
        h = (h ^ word) * 1099511628211ull;
        // Multiplication carries changes only towards higher bits; this shift brings them back
        // down for the next round.
        h ^= h >> 29;
    }
    // The tail goes in byte by byte: 13 bytes make one word and five single steps.
    for (; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
    return h;
}

class Writer {
public:
    // Copies the object's raw bytes, so T must be plain data without pointers or padding that
    // matters. An array is taken whole: `params.orig` goes out as three floats.
    template <class T>
    void put(const T& value) {
        const auto* raw = reinterpret_cast<const std::uint8_t*>(&value);
        bytes.insert(bytes.end(), raw, raw + sizeof(T));
    }
    void put(const void* data, std::size_t size) {
        const auto* raw = static_cast<const std::uint8_t*>(data);
        bytes.insert(bytes.end(), raw, raw + size);
    }

    std::vector<std::uint8_t> bytes;
};

// A cursor over bytes it does not own; the vector must outlive it and keep its size. `at_` never
// passes the end, so `left()` cannot wrap below zero.
class Reader {
public:
    explicit Reader(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}

    template <class T>
    bool get(T& value) {
        return get(&value, sizeof(T));
    }
    bool get(void* out, std::size_t size) {
        // A read that does not fit copies nothing and leaves the cursor where it was.
        if (size > left()) return false;
        std::memcpy(out, bytes_.data() + at_, size);
        at_ += size;
        return true;
    }
    std::size_t left() const { return bytes_.size() - at_; }

private:
    const std::vector<std::uint8_t>& bytes_;
    std::size_t at_ = 0;
};

struct Header {
    std::uint32_t format = 0;
    std::uint64_t key = 0;
    std::uint64_t sum = 0;
    std::string scene;
};

// Magic, key and checksum, then the scene; `ok` false when the bytes do not start so.
bool readHeader(Reader& in, Header& header) {
    char magic[sizeof kMagic];
    std::uint32_t sceneLength = 0;
    if (!in.get(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof kMagic) != 0) return false;
    // The length is checked against both the limit and the remaining bytes before `resize`, so a
    // damaged value cannot ask for a huge string.
    if (!in.get(header.format) || !in.get(header.key) || !in.get(header.sum) || !in.get(sceneLength) ||
        sceneLength > kMaxScene || sceneLength > in.left())
        return false;
    header.scene.resize(sceneLength);
    return in.get(header.scene.data(), sceneLength);
}

// The size Detour lays a tile of these counts out in; addTile trusts the counts, so they are checked first.
bool tileFits(const std::uint8_t* data, std::size_t size) {
    // The header is copied out below, so there must be at least that many bytes.
    if (size < sizeof(dtMeshHeader)) return false;
    dtMeshHeader h;
    std::memcpy(&h, data, sizeof h);
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return false;
    const int counts[] = {h.vertCount,       h.polyCount,      h.maxLinkCount, h.detailMeshCount,
                          h.detailVertCount, h.detailTriCount, h.bvNodeCount,  h.offMeshConCount};
    // A negative count would turn into a huge size in the sum below. The upper limit also keeps `4
    // * h.detailTriCount`, computed as int, at 2^26 or less.
    for (const int count : counts)
        if (count < 0 || count > (1 << 24)) return false;
    // Each section is padded to four bytes on its own, so the rounding is applied per section and
    // not once to the total.
    const std::size_t expected =
        align4(sizeof(dtMeshHeader)) + align4(sizeof(float) * 3 * h.vertCount) +
        align4(sizeof(dtPoly) * h.polyCount) + align4(sizeof(dtLink) * h.maxLinkCount) +
        align4(sizeof(dtPolyDetail) * h.detailMeshCount) + align4(sizeof(float) * 3 * h.detailVertCount) +
        align4(4 * h.detailTriCount) + align4(sizeof(dtBVNode) * h.bvNodeCount) +
        align4(sizeof(dtOffMeshConnection) * h.offMeshConCount);
    return expected == size;
}

// Hands a copy of the tile to the mesh, which frees it with the mesh.
bool addTile(dtNavMesh& mesh, Reader& in) {
    std::uint32_t size = 0;
    if (!in.get(size) || size > in.left()) return false;
    // The buffer comes from Detour's allocator because DT_TILE_FREE_DATA makes the mesh release it
    // with Detour's own free.
    auto* data = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
    if (!data) return false;
    in.get(data, size);
    // Ownership passes to the mesh only when its addTile succeeds; after either failure the buffer
    // is still ours to free.
    if (!tileFits(data, size) ||
        dtStatusFailed(mesh.addTile(data, static_cast<int>(size), DT_TILE_FREE_DATA, 0, nullptr))) {
        dtFree(data);
        return false;
    }
    return true;
}

// The reason is worded to follow a subject, as in the log line "it is cut short".
NavMeshFile::Decoded refused(std::string reason) { return {nullptr, std::move(reason)}; }

NavMeshFile::Decoded decodeBody(Reader& in) {
    dtNavMeshParams params{};
    std::uint32_t tiles = 0;
    if (!in.get(params.orig) || !in.get(params.tileWidth) || !in.get(params.tileHeight) ||
        !in.get(params.maxTiles) || !in.get(params.maxPolys) || !in.get(tiles))
        return refused("is cut short");
    // The sign is tested first, since a negative `maxTiles` would become a very large number in
    // the cast.
    if (params.maxTiles <= 0 || tiles > static_cast<std::uint32_t>(params.maxTiles))
        return refused("names more tiles than its mesh holds");
    // Held by the smart pointer from here on, so each refusal below also frees the tiles added so
    // far.
    NavMeshPtr mesh(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(&params))) return refused("holds mesh parameters Detour refuses");
    for (std::uint32_t i = 0; i < tiles; ++i)
        if (!addTile(*mesh, in))
            return refused("holds a tile Detour refuses (tile " + std::to_string(i) + ")");
    // Leftover bytes mean the tile count and the content disagree, even though the checksum
    // matched.
    if (in.left() != 0) return refused("has " + std::to_string(in.left()) + " bytes past its end");
    return {std::move(mesh), {}};
}

}  // namespace

std::vector<std::uint8_t> NavMeshFile::encode(std::uint64_t key, const std::string& scene,
                                              const dtNavMesh& mesh) {
    Writer out;
    out.put(kMagic, sizeof kMagic);
    out.put(kFormat);
    out.put(key);
    // The sum depends on bytes not written yet, so its place is remembered and filled with zero
    // for now.
    const std::size_t sumAt = out.bytes.size();
    out.put(std::uint64_t{0});
    // Cut to the length `readHeader` accepts; a longer name would make the file unreadable.
    const std::string named = scene.substr(0, kMaxScene);
    out.put(static_cast<std::uint32_t>(named.size()));
    out.put(named.data(), named.size());
    const dtNavMeshParams& params = *mesh.getParams();
    out.put(params.orig);
    out.put(params.tileWidth);
    out.put(params.tileHeight);
    out.put(params.maxTiles);
    out.put(params.maxPolys);
    // Empty tile slots are skipped, so the used ones are gathered first to know the count that
    // precedes them.
    std::vector<const dtMeshTile*> tiles;
    for (int i = 0; i < mesh.getMaxTiles(); ++i)
        if (const dtMeshTile* tile = mesh.getTile(i); tile && tile->header && tile->dataSize > 0)
            tiles.push_back(tile);
    out.put(static_cast<std::uint32_t>(tiles.size()));
    for (const dtMeshTile* tile : tiles) {
        out.put(static_cast<std::uint32_t>(tile->dataSize));
        out.put(tile->data, static_cast<std::size_t>(tile->dataSize));
    }
    const std::uint64_t sum = checksum(out.bytes.data() + kBody, out.bytes.size() - kBody);
    std::memcpy(out.bytes.data() + sumAt, &sum, sizeof sum);
    // `bytes` is a member of a local, which a plain return would copy.
    return std::move(out.bytes);
}

NavMeshFile::Decoded NavMeshFile::decode(const std::vector<std::uint8_t>& bytes, std::uint64_t key) {
    Reader in(bytes);
    Header header;
    // The checks run from general to specific, so the reason names the first thing wrong. A header
    // that was read also proves there are at least `kBody` bytes, which keeps the subtraction in
    // the checksum call from wrapping.
    if (!readHeader(in, header)) return refused("is not a cached navigation mesh (bad magic or cut short)");
    if (header.format != NavMeshFile::kFormat) return refused("was written in another format");
    if (header.key != key)
        return refused("holds the mesh of another level geometry (its key does not match its name)");
    if (checksum(bytes.data() + kBody, bytes.size() - kBody) != header.sum)
        return refused("is damaged (its checksum does not match)");
    return decodeBody(in);
}

std::optional<std::string> NavMeshFile::scene(const std::vector<std::uint8_t>& bytes) {
    Reader in(bytes);
    Header header;
    // Only the header is examined: format, key and checksum are not compared, so files of another
    // key still give their scene name.
    if (!readHeader(in, header)) return std::nullopt;
    return header.scene;
}

}  // namespace engine
