#pragma once

#include <filesystem>
#include <string>

namespace art {

// The folder a generator writes into, from its command line; prints usage and exits when absent.
std::filesystem::path outputFolder(int argc, char** argv, const char* tool);
// Runs a generator body, turning an exception into a message and exit status 1.
int runGenerator(const char* tool, int (*body)(const std::filesystem::path&), int argc, char** argv);

} // namespace art
