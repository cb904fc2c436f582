/*
 * Keeps meshes on the GPU, each as a vertex array with a vertex and an index buffer. The
 * constructor uploads the primitives, which live as long as the library; models are uploaded by
 * the first model() call for their MeshData and freed by dropUnused() or the destructor. Uploading
 * and freeing both need the GL context to be current, so the library must be destroyed before the
 * context is.
 */
#include "platform/backend/desktop/MeshLibrary.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/backend/desktop/GlApi.h"

namespace engine {

namespace {
MeshLibrary::Mesh upload(const MeshData& data) {
    MeshLibrary::Mesh mesh;
    glGenVertexArrays(1, &mesh.vao);
    glGenBuffers(1, &mesh.vbo);
    glGenBuffers(1, &mesh.ebo);
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(MeshVertex)), data.vertices.data(),
                 GL_STATIC_DRAW);
    // The vertex array records this binding, so it has to be made while the array is bound.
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
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, color)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, bone)));
    glBindVertexArray(0);
    mesh.indexCount = static_cast<int>(data.indices.size());
    // Measured from the origin and not from the mesh's centre: a farthest vertex at (1, 1, 1)
    // gives about 1.73, and a mesh without vertices keeps 0.
    for (const MeshVertex& vertex : data.vertices)
        mesh.radius = std::max(mesh.radius, glm::length(vertex.position));
    return mesh;
}

void release(MeshLibrary::Mesh& mesh) {
    glDeleteBuffers(1, &mesh.vbo);
    glDeleteBuffers(1, &mesh.ebo);
    glDeleteVertexArrays(1, &mesh.vao);
}
}  // namespace

MeshLibrary::MeshLibrary() {
    for (const char* kind : {"box", "sphere", "capsule", "cylinder", "plane"})
        meshes_[kind] = upload(MeshData::primitive(kind));
}

MeshLibrary::~MeshLibrary() {
    for (auto& [kind, mesh] : meshes_) release(mesh);
    for (auto& [data, model] : models_) release(model.mesh);
}

const MeshLibrary::Mesh& MeshLibrary::model(const std::shared_ptr<const MeshData>& data) {
    auto [it, added] = models_.try_emplace(data.get());
    // Only the first request for a given address uploads; data must not be null, as it is
    // dereferenced here.
    if (added) it->second = {data, upload(*data)};
    return it->second.mesh;
}

void MeshLibrary::dropUnused() {
    for (auto it = models_.begin(); it != models_.end();) {
        // A count of 1 is the library's own pointer, so nobody else holds this model any more.
        if (it->second.data.use_count() > 1) {
            ++it;
            continue;
        }
        release(it->second.mesh);
        it = models_.erase(it);
    }
}

const MeshLibrary::Mesh& MeshLibrary::get(const std::string& kind) const {
    auto it = meshes_.find(kind);
    // The constructor always stores a box, so at() finds it.
    return it == meshes_.end() ? meshes_.at("box") : it->second;
}

}  // namespace engine
