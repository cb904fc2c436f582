/*
 * Turns a pair of GLSL sources into one linked GL program and sends uniform values to it by name.
 * Construction compiles both stages, links them and throws with the driver's log on failure, so an
 * object that exists holds a linked program. The setters act on whichever program is current, so
 * use() must come before them.
 */
#include "platform/backend/desktop/ShaderProgram.h"

#include <glm/gtc/type_ptr.hpp>
#include <stdexcept>

#include "platform/backend/desktop/GlApi.h"

namespace engine {

namespace {
GLuint compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    // Logs longer than 1023 characters are cut to fit. The text is fetched before the shader is
    // deleted, as its log goes with it.
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    glDeleteShader(shader);
    throw std::runtime_error(std::string("shader does not compile: ") + log);
}
}  // namespace

ShaderProgram::ShaderProgram(const char* vertexSource, const char* fragmentSource) {
    const GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource);
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentSource);
    program_ = glCreateProgram();
    glAttachShader(program_, vertex);
    glAttachShader(program_, fragment);
    glLinkProgram(program_);
    // Attached shaders are only marked for deletion here; GL frees them when the program itself is
    // deleted.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok) return;
    char log[1024] = {};
    glGetProgramInfoLog(program_, sizeof log, nullptr, log);
    // A constructor that throws never reaches the destructor, so the program has to be released
    // here.
    glDeleteProgram(program_);
    throw std::runtime_error(std::string("shader does not link: ") + log);
}

ShaderProgram::~ShaderProgram() { glDeleteProgram(program_); }

void ShaderProgram::use() const { glUseProgram(program_); }

// Gives -1 for a name the linked program does not use, and GL silently ignores uniform writes to
// -1. A variant that compiled a uniform away can thus still be set.
int ShaderProgram::location(const char* name) const { return glGetUniformLocation(program_, name); }

void ShaderProgram::set(const char* name, int value) const { glUniform1i(location(name), value); }
void ShaderProgram::set(const char* name, float value) const { glUniform1f(location(name), value); }
void ShaderProgram::set(const char* name, const glm::vec2& value) const {
    glUniform2fv(location(name), 1, glm::value_ptr(value));
}
void ShaderProgram::set(const char* name, const glm::vec3& value) const {
    glUniform3fv(location(name), 1, glm::value_ptr(value));
}
void ShaderProgram::set(const char* name, const glm::vec4& value) const {
    glUniform4fv(location(name), 1, glm::value_ptr(value));
}
void ShaderProgram::set(const char* name, const glm::mat3& value) const {
    // GL_FALSE means no transpose: glm stores matrices by column, as GL expects.
    glUniformMatrix3fv(location(name), 1, GL_FALSE, glm::value_ptr(value));
}
void ShaderProgram::set(const char* name, const glm::mat4& value) const {
    glUniformMatrix4fv(location(name), 1, GL_FALSE, glm::value_ptr(value));
}
void ShaderProgram::set(const char* name, const glm::mat4* values, int count) const {
    // Reads count matrices lying one after another from values, which must point to at least one.
    glUniformMatrix4fv(location(name), count, GL_FALSE, glm::value_ptr(*values));
}

}  // namespace engine
