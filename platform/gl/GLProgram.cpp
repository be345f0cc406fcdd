/*
 * Turns two GLSL sources into a linked program. compileProgram() compiles both shaders before
 * judging either, so the error text can report both at once; compileShader() answers 0 on failure,
 * and a program is made only when both names are non-zero.
 */
#include "platform/gl/GLProgram.h"

#include <GLES2/gl2.h>

#include <vector>

namespace platform {

namespace {

std::string shaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The length includes the terminating zero and is 0 when there is no log; at least one byte
    // keeps the result a valid empty string.
    std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    return log.data();
}

std::string programLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
    return log.data();
}

GLuint compileShader(GLenum type, const char* source, std::string& error) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled) return shader;
    // error may already hold the other shader's message, so the two are put on separate lines.
    if (!error.empty()) error += '\n';
    error += std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader does not compile: " + shaderLog(shader);
    glDeleteShader(shader);
    return 0;
}

} // namespace

unsigned compileProgram(const char* vertexSource, const char* fragmentSource, std::string& error) {
    error.clear();
    const GLuint vertex = compileShader(GL_VERTEX_SHADER, vertexSource, error);
    const GLuint fragment = compileShader(GL_FRAGMENT_SHADER, fragmentSource, error);
    GLuint program = vertex && fragment ? glCreateProgram() : 0;
    if (program) {
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        glLinkProgram(program);
        GLint linked = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        if (!linked) {
            error = "program does not link: " + programLog(program);
            glDeleteProgram(program);
            program = 0;
        }
    }
    // Deleting 0 is ignored, and a shader still attached to the program is only marked and lives
    // on until the program is deleted.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    return program;
}

} // namespace platform
