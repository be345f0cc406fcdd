#pragma once

#include <string>

namespace platform {

// Compiles a vertex and a fragment shader and links them into a program. Answers the program, or
// 0 with the compilers' or the linker's info log in `error` ("vertex shader does not compile: …").
// Call under the GL lock; the shaders are deleted either way.
unsigned compileProgram(const char* vertexSource, const char* fragmentSource, std::string& error);

} // namespace platform
