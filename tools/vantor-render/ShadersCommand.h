#pragma once

#include <iosfwd>
#include <string>

// `--shaders`: compiles every source of the shader library and links every pair
// of the pair table on a headless context. Prints one line per failure, with the
// GL info log, then "N compiled, M failed". Answers the process exit status.
int runShadersCommand(std::ostream& out, std::ostream& err);

// `--dump-shaders DIR`: writes each library text to DIR under its key.
int runDumpShadersCommand(const std::string& directory, std::ostream& out, std::ostream& err);
