#pragma once

#include <glm/glm.hpp>
#include <initializer_list>

namespace engine {

// A vertex buffer of camera- or surface-facing quads rebuilt every frame, two
// triangles a quad, each vertex a run of floats split into attributes 0, 1, ...
class QuadBuffer {
public:
    // The corners of one quad in the order its six vertices take them.
    static constexpr glm::vec2 kCorners[6] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};

    // `sizes`: the floats of each attribute, in order.
    explicit QuadBuffer(std::initializer_list<int> sizes);
    ~QuadBuffer();
    QuadBuffer(const QuadBuffer&) = delete;
    QuadBuffer& operator=(const QuadBuffer&) = delete;

    int floatsPerVertex() const { return floatsPerVertex_; }
    // Binds the quads for drawing: the vertex array and its buffer.
    void bind() const;

private:
    unsigned vao_ = 0;
    unsigned buffer_ = 0;
    int floatsPerVertex_ = 0;
};

}  // namespace engine
