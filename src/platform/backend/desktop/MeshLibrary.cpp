#include "platform/backend/desktop/MeshLibrary.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/backend/desktop/GlApi.h"

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr int kSegments = 16;
constexpr int kRings = 10;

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

void gridIndices(MeshData& m, unsigned base, int rows, int columns) {
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const unsigned a = base + r * (columns + 1) + c, b = a + columns + 1;
            for (unsigned i : {a, b, a + 1, a + 1, b, b + 1}) m.indices.push_back(i);
        }
}

// A sphere of radius 0.5 whose upper and lower halves are pulled apart by
// `stretch`.
MeshData roundBody(float stretch) {
    MeshData m;
    for (int r = 0; r <= kRings; ++r) {
        const float polar = kPi * r / kRings;
        const float y = 0.5f * std::cos(polar);
        const float offset = r <= kRings / 2 ? stretch : -stretch;
        for (int s = 0; s <= kSegments; ++s) {
            const float around = 2.0f * kPi * s / kSegments;
            const glm::vec3 n{std::sin(polar) * std::cos(around), std::cos(polar),
                              std::sin(polar) * std::sin(around)};
            m.vertices.push_back({glm::vec3(n.x * 0.5f, y + offset, n.z * 0.5f),
                                  n,
                                  {float(s) / kSegments, float(r) / kRings}});
        }
    }
    gridIndices(m, 0, kRings, kSegments);
    return m;
}

MeshData cylinder() {
    MeshData m;
    for (float y : {1.0f, -1.0f})
        for (int s = 0; s <= kSegments; ++s) {
            const float around = 2.0f * kPi * s / kSegments;
            const glm::vec3 n{std::cos(around), 0.0f, std::sin(around)};
            m.vertices.push_back(
                {glm::vec3(n.x * 0.5f, y, n.z * 0.5f), n, {float(s) / kSegments, y > 0 ? 0.0f : 1.0f}});
        }
    gridIndices(m, 0, 1, kSegments);
    for (float y : {1.0f, -1.0f}) {
        const auto centre = static_cast<unsigned>(m.vertices.size());
        m.vertices.push_back({{0.0f, y, 0.0f}, {0.0f, y, 0.0f}, {0.5f, 0.5f}});
        for (int s = 0; s <= kSegments; ++s) {
            const float around = 2.0f * kPi * s / kSegments;
            const float cx = std::cos(around), cz = std::sin(around);
            m.vertices.push_back(
                {{cx * 0.5f, y, cz * 0.5f}, {0.0f, y, 0.0f}, {0.5f + cx * 0.5f, 0.5f + cz * 0.5f}});
        }
        for (int s = 0; s < kSegments; ++s)
            for (unsigned i : {centre, centre + 1 + s, centre + 2 + s}) m.indices.push_back(i);
    }
    return m;
}

MeshLibrary::Mesh upload(const MeshData& data) {
    MeshLibrary::Mesh mesh;
    glGenVertexArrays(1, &mesh.vao);
    glGenBuffers(1, &mesh.vbo);
    glGenBuffers(1, &mesh.ebo);
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(MeshVertex)), data.vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(unsigned)),
                 data.indices.data(), GL_STATIC_DRAW);
    const auto stride = GLsizei(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    glBindVertexArray(0);
    mesh.indexCount = static_cast<int>(data.indices.size());
    for (const MeshVertex& vertex : data.vertices) mesh.radius = std::max(mesh.radius, glm::length(vertex.position));
    return mesh;
}
}  // namespace

MeshData MeshLibrary::build(const std::string& kind) {
    if (kind == "box") return box();
    if (kind == "plane") return plane();
    if (kind == "sphere") return roundBody(0.0f);
    if (kind == "capsule") return roundBody(0.5f);
    if (kind == "cylinder") return cylinder();
    return {};
}

MeshLibrary::MeshLibrary() {
    for (const char* kind : {"box", "sphere", "capsule", "cylinder", "plane"})
        meshes_[kind] = upload(build(kind));
}

MeshLibrary::~MeshLibrary() {
    for (auto& [kind, mesh] : meshes_) {
        glDeleteBuffers(1, &mesh.vbo);
        glDeleteBuffers(1, &mesh.ebo);
        glDeleteVertexArrays(1, &mesh.vao);
    }
}

const MeshLibrary::Mesh& MeshLibrary::get(const std::string& kind) const {
    auto it = meshes_.find(kind);
    return it == meshes_.end() ? meshes_.at("box") : it->second;
}

}  // namespace engine
