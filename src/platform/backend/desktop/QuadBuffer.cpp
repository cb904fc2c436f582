/*
 * Builds a vertex array over one interleaved float buffer, whose contents the user uploads after
 * bind.
 */
#include "platform/backend/desktop/QuadBuffer.h"

#include <cstddef>

#include "platform/backend/desktop/GlApi.h"

namespace engine {

QuadBuffer::QuadBuffer(std::initializer_list<int> sizes) {
    for (int size : sizes) floatsPerVertex_ += size;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &buffer_);
    bind();
    const GLsizei stride = floatsPerVertex_ * static_cast<GLsizei>(sizeof(float));
    GLuint index = 0;
    std::size_t offset = 0;
    // Sizes {3, 2, 1, 4, 2} start at floats 0, 3, 5, 6 and 10.
    for (int size : sizes) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index++, size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset * sizeof(float)));
        offset += static_cast<std::size_t>(size);
    }
    glBindVertexArray(0);
}

QuadBuffer::~QuadBuffer() {
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &vao_);
}

void QuadBuffer::bind() const {
    glBindVertexArray(vao_);
    // The vertex array does not store this binding, so uploads need it set too.
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
}

}  // namespace engine
