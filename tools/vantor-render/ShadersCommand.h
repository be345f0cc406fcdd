#pragma once

#include <span>

// `--shaders`: compiles every source of the shader library and links every pair
// of the pair table on a headless context. Prints one line per failure, with the
// GL info log, then "N compiled, M failed". Answers the process exit status.
int shadersCommand(std::span<char* const> arguments);

// `--dump-shaders DIR`: writes each library text to DIR under its key.
int dumpShadersCommand(std::span<char* const> arguments);
