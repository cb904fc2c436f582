/*
 * Declares the owner of a single GL program, with one setter overload per uniform type so that the
 * argument's type picks the GL call.
 */
#pragma once

#include <glm/glm.hpp>
#include <string>

namespace engine {

// A linked vertex + fragment program; compile errors throw with the GL log.
class ShaderProgram {
public:
    ShaderProgram(const char* vertexSource, const char* fragmentSource);
    ~ShaderProgram();
    // Two copies would delete the same GL program twice.
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Makes this program current; the setters below write to the current program.
    void use() const;
    void set(const char* name, int value) const;
    void set(const char* name, float value) const;
    void set(const char* name, const glm::vec2& value) const;
    void set(const char* name, const glm::vec3& value) const;
    void set(const char* name, const glm::vec4& value) const;
    void set(const char* name, const glm::mat3& value) const;
    void set(const char* name, const glm::mat4& value) const;
    void set(const char* name, const glm::mat4* values, int count) const;

private:
    // Looked up by name on each set, with nothing cached.
    int location(const char* name) const;

    unsigned program_ = 0;
};

}  // namespace engine
