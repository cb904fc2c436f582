/*
 * Generates the primitive shapes and merges placed copies of them into larger meshes. The shape
 * builders care about positions and normals but not about winding; `faceOutward` then settles the
 * winding of each primitive before it is stored. `primitive` builds the whole set on its first
 * call and afterwards looks shapes up. `append` copies a part into the mesh, shifting its indices
 * and keeping its triangles facing outward under the given placement.
 */
#include "platform/render/MeshData.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <utility>

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979f;
// Segments around and rings from pole to pole of the round shapes.
struct Rounding {
    int segments, rings;
};
constexpr Rounding kFine{16, 10};
constexpr Rounding kCoarse{8, 6};

// Adds a flat parallelogram spanned by `u` and `v`, with four vertices of its own so that its
// normal is not shared with neighbouring faces. Its two triangles meet along the diagonal from
// `corner` to `corner + u + v`.
void quad(MeshData& m, glm::vec3 corner, glm::vec3 u, glm::vec3 v, glm::vec3 normal) {
    const auto base = static_cast<unsigned>(m.vertices.size());
    m.vertices.push_back({corner, normal, {0, 0}});
    m.vertices.push_back({corner + u, normal, {1, 0}});
    m.vertices.push_back({corner + u + v, normal, {1, 1}});
    m.vertices.push_back({corner + v, normal, {0, 1}});
    for (unsigned i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

MeshData box() {
    MeshData m;
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-1.0f, 1.0f}) {
            // The other two axes follow in cyclic order, so for axis 1 `u` runs along z and `v`
            // along x. Their cross product points along the positive axis on both sides, which
            // leaves the three negative faces wound inward until `faceOutward` turns them.
            glm::vec3 n(0.0f), u(0.0f), v(0.0f);
            n[axis] = side;
            u[(axis + 1) % 3] = 1.0f;
            v[(axis + 2) % 3] = 1.0f;
            quad(m, n * 0.5f - u * 0.5f - v * 0.5f, u, v, n);
        }
    return m;
}

MeshData plane() {
    MeshData m;
    quad(m, {-5.0f, 0.0f, -5.0f}, {10.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 10.0f}, {0.0f, 1.0f, 0.0f});
    return m;
}

// Expects rows + 1 lines of columns + 1 vertices, stored line by line from `base`. With 16 columns
// a line holds 17 vertices, so the vertex below number 0 is number 17.
void gridIndices(MeshData& m, unsigned base, int rows, int columns) {
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const unsigned a = base + r * (columns + 1) + c, b = a + columns + 1;
            for (unsigned i : {a, b, a + 1, a + 1, b, b + 1}) m.indices.push_back(i);
        }
}

// A sphere of radius 0.5 whose upper and lower halves are pulled apart by
// `stretch`.
MeshData roundBody(float stretch, Rounding round) {
    MeshData m;
    for (int r = 0; r <= round.rings; ++r) {
        const float polar = kPi * r / round.rings;
        const float y = 0.5f * std::cos(polar);
        // The middle ring goes with the upper half, and the band between it and the next ring
        // becomes the straight side. With 10 rings and a stretch of 0.5, ring 5 lies at y = 0.5
        // and ring 6 at about -0.65. The ring count must be even for a ring to fall on the
        // equator.
        const float offset = r <= round.rings / 2 ? stretch : -stretch;
        // The last vertex of a ring repeats the position of the first, so the texture can end at u
        // = 1 there instead of running back to 0.
        for (int s = 0; s <= round.segments; ++s) {
            const float around = 2.0f * kPi * s / round.segments;
            const glm::vec3 n{std::sin(polar) * std::cos(around), std::cos(polar),
                              std::sin(polar) * std::sin(around)};
            m.vertices.push_back({glm::vec3(n.x * 0.5f, y + offset, n.z * 0.5f),
                                  n,
                                  {float(s) / round.segments, float(r) / round.rings}});
        }
    }
    gridIndices(m, 0, round.rings, round.segments);
    return m;
}

MeshData cylinder(Rounding round) {
    MeshData m;
    for (float y : {1.0f, -1.0f})
        for (int s = 0; s <= round.segments; ++s) {
            const float around = 2.0f * kPi * s / round.segments;
            const glm::vec3 n{std::cos(around), 0.0f, std::sin(around)};
            m.vertices.push_back(
                {glm::vec3(n.x * 0.5f, y, n.z * 0.5f), n, {float(s) / round.segments, y > 0 ? 0.0f : 1.0f}});
        }
    gridIndices(m, 0, 1, round.segments);
    // The caps get rim vertices of their own because their normals point along y, while those of
    // the side point outward.
    for (float y : {1.0f, -1.0f}) {
        const auto centre = static_cast<unsigned>(m.vertices.size());
        m.vertices.push_back({{0.0f, y, 0.0f}, {0.0f, y, 0.0f}, {0.5f, 0.5f}});
        for (int s = 0; s <= round.segments; ++s) {
            const float around = 2.0f * kPi * s / round.segments;
            const float cx = std::cos(around), cz = std::sin(around);
            m.vertices.push_back(
                {{cx * 0.5f, y, cz * 0.5f}, {0.0f, y, 0.0f}, {0.5f + cx * 0.5f, 0.5f + cz * 0.5f}});
        }
        // A fan around the centre vertex. The rim has segments + 1 vertices, so the last triangle
        // needs no wrap: with 16 segments it ends at centre + 17.
        for (int s = 0; s < round.segments; ++s)
            for (unsigned i : {centre, centre + 1 + s, centre + 2 + s}) m.indices.push_back(i);
    }
    return m;
}

// Turns every triangle to face the way its vertex normals point.
void faceOutward(MeshData& m) {
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const MeshVertex &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]],
                         &c = m.vertices[m.indices[i + 2]];
        // The cross product points to the side from which the triangle looks counter-clockwise. If
        // that opposes the summed normals, swapping two corners reverses it.
        const glm::vec3 facing = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::dot(facing, a.normal + b.normal + c.normal) < 0.0f)
            std::swap(m.indices[i + 1], m.indices[i + 2]);
    }
}

MeshData shape(const std::string& kind, Rounding round) {
    if (kind == "box") return box();
    if (kind == "plane") return plane();
    if (kind == "sphere") return roundBody(0.0f, round);
    if (kind == "capsule") return roundBody(0.5f, round);
    if (kind == "cylinder") return cylinder(round);
    return {};
}
}  // namespace

const MeshData& MeshData::primitive(const std::string& kind, Detail detail) {
    // Built once and not changed afterwards, so returned references stay valid. Boxes and planes
    // ignore the detail level and are stored alike under both.
    static const std::map<std::pair<std::string, Detail>, MeshData> made = [] {
        std::map<std::pair<std::string, Detail>, MeshData> all;
        for (const char* name : {"box", "sphere", "capsule", "cylinder", "plane"})
            for (Detail level : {Detail::Fine, Detail::Coarse}) {
                MeshData m = shape(name, level == Detail::Fine ? kFine : kCoarse);
                faceOutward(m);
                all.emplace(std::pair(std::string(name), level), std::move(m));
            }
        return all;
    }();
    static const MeshData none;
    const auto found = made.find({kind, detail});
    return found == made.end() ? none : found->second;
}

glm::mat4 MeshData::placement(const glm::vec3& position, const glm::vec3& rotation, const glm::vec3& scale) {
    // The rightmost factor acts first: scale, then rotation, then translation.
    return glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(glm::quat(glm::radians(rotation))) *
           glm::scale(glm::mat4(1.0f), scale);
}

void MeshData::append(const MeshData& part, const glm::mat4& placement, const glm::vec4& color, int bone,
                      float tiling) {
    // Taken before any vertex is added, since the part's indices count from its own first vertex.
    // `part` must not be this mesh, whose vectors grow during the loops.
    const auto base = static_cast<unsigned>(vertices.size());
    // The inverse transpose keeps normals perpendicular under uneven scale: scaling x by 2 turns
    // the direction (1, 1, 0) into (0.5, 1, 0) before normalizing. A scale of 0 on an axis has no
    // inverse.
    const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(placement)));
    // A mirroring placement turns the winding inside out.
    const bool mirrored = glm::determinant(glm::mat3(placement)) < 0.0f;
    for (const MeshVertex& v : part.vertices)
        vertices.push_back({glm::vec3(placement * glm::vec4(v.position, 1.0f)),
                            glm::normalize(normals * v.normal), v.uv * tiling, v.color * color,
                            static_cast<float>(bone)});
    // When mirrored, the corners 0, 1, 2 are added as 0, 2, 1.
    for (std::size_t i = 0; i + 2 < part.indices.size(); i += 3) {
        indices.push_back(base + part.indices[i]);
        indices.push_back(base + part.indices[mirrored ? i + 2 : i + 1]);
        indices.push_back(base + part.indices[mirrored ? i + 1 : i + 2]);
    }
}

float MeshData::radiusAbout(const glm::vec3& centre) const {
    float radius = 0.0f;
    for (const MeshVertex& v : vertices) radius = std::max(radius, glm::distance(v.position, centre));
    return radius;
}

// The middle of the bounding box, not the average of the vertices, so densely divided areas do not
// pull it: x values of 0, 0 and 4 give 2. An empty mesh gives the origin.
glm::vec3 MeshData::centre() const {
    if (vertices.empty()) return glm::vec3(0.0f);
    glm::vec3 low(vertices.front().position), high(low);
    for (const MeshVertex& v : vertices) {
        low = glm::min(low, v.position);
        high = glm::max(high, v.position);
    }
    return (low + high) * 0.5f;
}

}  // namespace engine
