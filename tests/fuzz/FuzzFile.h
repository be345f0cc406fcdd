#pragma once
// Readers that take a path get the fuzzer's bytes through a file of their own, rewritten for every
// input, in a folder that lives as long as the process.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace fuzzing {

// Writes the bytes to the file, or ends the process: a harness that cannot write its input
// would test nothing.
void writeFile(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size);

// Writes the bytes to `name` inside the process's scratch folder and answers its path.
std::filesystem::path writeScratchFile(const std::uint8_t* data, std::size_t size, const std::string& name);

// The folder `name` inside the scratch folder, emptied: for readers that leave files behind (a
// settings file set aside as corrupt, say), so that one input never meets the last one's leftovers.
std::filesystem::path emptyScratchFolder(const std::string& name);

} // namespace fuzzing
