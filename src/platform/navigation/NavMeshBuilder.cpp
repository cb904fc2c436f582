/*
 * Turns a triangle soup into a tiled Detour navigation mesh by way of Recast. buildNavMesh settles
 * the tile size, initialises the mesh and asks one TileBuilder for each tile in turn; the builder
 * voxelises the triangles near the tile, filters and erodes the walkable space, traces it into
 * polygons and packs them into one data block. A tile that fails or holds nothing walkable comes
 * back with null data and is skipped, without stopping the others. The Recast configuration and
 * the Detour parameters must share origin, cell size and tile size, or the tiles would not line
 * up.
 */
#include "platform/navigation/NavMeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "DetourNavMeshBuilder.h"
#include "Recast.h"
#include "platform/navigation/NavGeometry.h"

namespace engine {

namespace {

constexpr int kTileCells = 128;
constexpr int kMaxTileBits = 12;  // leaves 10 bits, 1024 polygons, per tile in a 32-bit reference
constexpr int kVertsPerPoly = 6;
// A Detour query filter passes a polygon only if its flags share a bit with the filter's include
// flags, so a polygon left at 0 is never walked.
constexpr unsigned short kWalkableFlag = 1;

// One overload per Recast type lets a single deleter serve every RecastPtr, so each early return
// in build() frees what was allocated up to then.
struct RecastFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastFree>;

// A plain handle without a destructor: the block comes from Detour's allocator, and buildNavMesh
// must either pass it to the mesh or free it.
struct TileData {
    unsigned char* data = nullptr;
    int size = 0;
};

// Converts world units to whole voxels, rounding against the agent: height and radius up, climb
// down. With a cell size of 0.25, ch is 0.125, so a height of 1.8 becomes 15 voxels, a climb of
// 0.4 becomes 3 and a radius of 0.3 becomes 2 cells.
rcConfig baseConfig(const NavMeshSettings& s, int tileCells) {
    rcConfig c{};
    c.cs = s.cellSize;
    c.ch = s.cellSize * 0.5f;
    c.walkableSlopeAngle = s.agentMaxSlope;
    c.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / c.ch));
    c.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / c.ch));
    c.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / c.cs));
    c.maxEdgeLen = static_cast<int>(12.0f / c.cs);
    c.maxSimplificationError = 1.3f;
    // Region areas count cells, so the ground they cover shrinks with the cell size: 64 cells of
    // 0.25 are 4 square units.
    c.minRegionArea = 8 * 8;
    c.mergeRegionArea = 20 * 20;
    c.maxVertsPerPoly = kVertsPerPoly;
    c.tileSize = tileCells;
    // Erosion also eats inwards from the edge of the voxel grid, so the margin must be wider than
    // the radius; otherwise walkable ground would draw back from every tile edge and leave gaps
    // between tiles. A radius of 2 cells gives a border of 5 and a grid 138 cells wide for a
    // 128-cell tile.
    c.borderSize = c.walkableRadius + 3;
    c.width = c.tileSize + 2 * c.borderSize;
    c.height = c.width;
    c.detailSampleDist = c.cs * 6.0f;
    c.detailSampleMaxError = c.ch;
    return c;
}

// Keeps references and the bare origin pointer, so the geometry, settings, base configuration and
// origin must outlive it. The context is created with logging and timers off.
class TileBuilder {
public:
    TileBuilder(const NavGeometry& geometry, const NavMeshSettings& settings, const rcConfig& base,
                const float* origin, int maxPolys)
        : geometry_(geometry),
          settings_(settings),
          base_(base),
          origin_(origin),
          maxPolys_(maxPolys),
          ctx_(false) {}

    TileData build(int tx, int ty) {
        rcConfig cfg = tileConfig(tx, ty);
        RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
        if (!rasterize(cfg, *solid)) return {};
        RecastPtr<rcCompactHeightfield> open(rcAllocCompactHeightfield());
        if (!buildRegions(cfg, *solid, *open)) return {};
        RecastPtr<rcContourSet> contours(rcAllocContourSet());
        if (!rcBuildContours(&ctx_, *open, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours) ||
            contours->nconts == 0)
            return {};
        RecastPtr<rcPolyMesh> polys(rcAllocPolyMesh());
        RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
        if (!rcBuildPolyMesh(&ctx_, *contours, cfg.maxVertsPerPoly, *polys) ||
            !rcBuildPolyMeshDetail(&ctx_, *polys, *open, cfg.detailSampleDist, cfg.detailSampleMaxError,
                                   *detail))
            return {};
        return package(cfg, *polys, *detail, tx, ty);
    }

private:
    rcConfig tileConfig(int tx, int ty) const {
        rcConfig cfg = base_;
        const float tileWorld = static_cast<float>(cfg.tileSize) * cfg.cs;
        const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
        // Tile (tx, ty) widened by the border on each side; the y range stays that of the whole
        // level. With 128 cells of 0.25 and a border of 5 cells, tile 1 owns 32 to 64 from the
        // origin and voxelises 30.75 to 65.25.
        cfg.bmin[0] = origin_[0] + static_cast<float>(tx) * tileWorld - border;
        cfg.bmin[2] = origin_[2] + static_cast<float>(ty) * tileWorld - border;
        cfg.bmax[0] = cfg.bmin[0] + tileWorld + 2.0f * border;
        cfg.bmax[2] = cfg.bmin[2] + tileWorld + 2.0f * border;
        return cfg;
    }

    // Compares only the x and z extents with the padded tile, so a triangle near an edge is picked
    // for several tiles. The indices still refer to the full vertex list.
    std::vector<int> trianglesIn(const rcConfig& cfg) const {
        std::vector<int> picked;
        const auto& v = geometry_.vertices;
        const auto& t = geometry_.triangles;
        for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
            float lo[2] = {v[3 * t[i]], v[3 * t[i] + 2]};
            float hi[2] = {lo[0], lo[1]};
            for (std::size_t k = 1; k < 3; ++k) {
                const float x = v[3 * t[i + k]];
                const float z = v[3 * t[i + k] + 2];
                lo[0] = std::min(lo[0], x), hi[0] = std::max(hi[0], x);
                lo[1] = std::min(lo[1], z), hi[1] = std::max(hi[1], z);
            }
            if (hi[0] < cfg.bmin[0] || lo[0] > cfg.bmax[0] || hi[1] < cfg.bmin[2] || lo[1] > cfg.bmax[2])
                continue;
            picked.insert(picked.end(), {t[i], t[i + 1], t[i + 2]});
        }
        return picked;
    }

    bool rasterize(const rcConfig& cfg, rcHeightfield& solid) {
        const std::vector<int> tris = trianglesIn(cfg);
        if (tris.empty()) return false;
        const int count = static_cast<int>(tris.size() / 3);
        if (!rcCreateHeightfield(&ctx_, solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
            return false;
        // Marking writes only to triangles within the slope limit, so the rest must start at 0,
        // Recast's unwalkable area. They are rasterised all the same and act as obstacles.
        std::vector<unsigned char> areas(static_cast<std::size_t>(count), 0);
        rcMarkWalkableTriangles(&ctx_, cfg.walkableSlopeAngle, geometry_.vertices.data(),
                                geometry_.vertexCount(), tris.data(), count, areas.data());
        if (!rcRasterizeTriangles(&ctx_, geometry_.vertices.data(), geometry_.vertexCount(), tris.data(),
                                  areas.data(), count, solid, cfg.walkableClimb))
            return false;
        // This filter can make spans walkable again, so it has to run before the ledge filter,
        // whose result it would otherwise override.
        rcFilterLowHangingWalkableObstacles(&ctx_, cfg.walkableClimb, solid);
        rcFilterLedgeSpans(&ctx_, cfg.walkableHeight, cfg.walkableClimb, solid);
        rcFilterWalkableLowHeightSpans(&ctx_, cfg.walkableHeight, solid);
        return true;
    }

    bool buildRegions(const rcConfig& cfg, rcHeightfield& solid, rcCompactHeightfield& open) {
        // The order matters: regions grow from the distance field, which must be measured on the
        // area already eroded. The first step to fail ends the chain.
        return rcBuildCompactHeightfield(&ctx_, cfg.walkableHeight, cfg.walkableClimb, solid, open) &&
               rcErodeWalkableArea(&ctx_, cfg.walkableRadius, open) && rcBuildDistanceField(&ctx_, open) &&
               rcBuildRegions(&ctx_, open, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea);
    }

    TileData package(const rcConfig& cfg, rcPolyMesh& polys, const rcPolyMeshDetail& detail, int tx, int ty) {
        // Polygon numbers must fit the bits left for them in a reference, and 0xffff serves as the
        // null index, so a tile beyond either limit is dropped whole.
        if (polys.npolys == 0 || polys.npolys > maxPolys_ || polys.nverts >= 0xffff) return {};
        for (int i = 0; i < polys.npolys; ++i)
            polys.flags[i] = polys.areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;
        dtNavMeshCreateParams p{};
        p.verts = polys.verts;
        p.vertCount = polys.nverts;
        p.polys = polys.polys;
        p.polyAreas = polys.areas;
        p.polyFlags = polys.flags;
        p.polyCount = polys.npolys;
        p.nvp = polys.nvp;
        p.detailMeshes = detail.meshes;
        p.detailVerts = detail.verts;
        p.detailVertsCount = detail.nverts;
        p.detailTris = detail.tris;
        p.detailTriCount = detail.ntris;
        // Detour wants these three in world units, so they come from the settings and not from the
        // voxel counts in cfg.
        p.walkableHeight = settings_.agentHeight;
        p.walkableRadius = settings_.agentRadius;
        p.walkableClimb = settings_.agentMaxClimb;
        p.tileX = tx;
        p.tileY = ty;
        // rcBuildContours has already taken the border off these bounds, so they describe the bare
        // tile, unlike those in cfg.
        rcVcopy(p.bmin, polys.bmin);
        rcVcopy(p.bmax, polys.bmax);
        p.cs = cfg.cs;
        p.ch = cfg.ch;
        p.buildBvTree = true;
        TileData tile;
        if (!dtCreateNavMeshData(&p, &tile.data, &tile.size)) return {};
        return tile;
    }

    const NavGeometry& geometry_;
    const NavMeshSettings& settings_;
    const rcConfig& base_;
    const float* origin_;
    int maxPolys_;
    rcContext ctx_;
};

// Smallest number of bits that can tell `count` things apart: 1 gives 0, 5 and 8 give 3, 9 gives
// 4.
int bitsFor(int count) {
    int bits = 0;
    while ((1 << bits) < count) ++bits;
    return bits;
}

}  // namespace

void NavMeshDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }

NavMeshPtr buildNavMesh(const NavGeometry& geometry, const NavMeshSettings& settings) {
    if (geometry.empty() || settings.cellSize <= 0.0f) return nullptr;
    float bmin[3];
    float bmax[3];
    geometry.bounds(bmin, bmax);
    bmax[1] += settings.agentHeight;
    int gridW = 0;
    int gridH = 0;
    rcCalcGridSize(bmin, bmax, settings.cellSize, &gridW, &gridH);
    // Large levels get larger tiles so every tile stays addressable.
    int tileCells = kTileCells;
    // Rounds up, and captures tileCells by reference so the loop below sees each doubling. A grid
    // of 10000 by 10000 cells needs 79 * 79 = 6241 tiles at 128, which is 13 bits; at 256 it needs
    // 1600, which is 11, and the loop stops.
    auto tilesAlong = [&](int cells) { return (cells + tileCells - 1) / tileCells; };
    while (bitsFor(tilesAlong(gridW) * tilesAlong(gridH)) > kMaxTileBits) tileCells *= 2;
    const int tilesW = tilesAlong(gridW);
    const int tilesH = tilesAlong(gridH);

    rcConfig base = baseConfig(settings, tileCells);
    rcVcopy(base.bmin, bmin);
    rcVcopy(base.bmax, bmax);
    dtNavMeshParams params{};
    rcVcopy(params.orig, bmin);
    params.tileWidth = static_cast<float>(tileCells) * settings.cellSize;
    params.tileHeight = params.tileWidth;
    params.maxTiles = 1 << bitsFor(tilesW * tilesH);
    // Tile and polygon numbers share 22 bits, which leaves Detour the 10 salt bits it insists on
    // in a 32-bit reference. 1600 tiles take 11 bits, so each may hold 2048 polygons.
    params.maxPolys = 1 << (22 - bitsFor(tilesW * tilesH));
    NavMeshPtr mesh(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(&params))) return nullptr;

    TileBuilder builder(geometry, settings, base, bmin, params.maxPolys);
    int added = 0;
    for (int ty = 0; ty < tilesH; ++ty)
        for (int tx = 0; tx < tilesW; ++tx) {
            const TileData tile = builder.build(tx, ty);
            if (!tile.data) continue;
            // With DT_TILE_FREE_DATA the mesh owns the block once the add succeeds; after a failed
            // add it is still ours to free.
            if (dtStatusFailed(mesh->addTile(tile.data, tile.size, DT_TILE_FREE_DATA, 0, nullptr)))
                dtFree(tile.data);
            else
                ++added;
        }
    return added > 0 ? std::move(mesh) : nullptr;
}

}  // namespace engine
