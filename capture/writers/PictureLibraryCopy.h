#pragma once

#include <filesystem>
#include <cstdint>
#include <optional>
#include <vector>
#include <system_error>

// Copies an album file into the photo library (a folder under the user's Pictures, for a movie
// under the user's Videos) under its own
// name, or with "-2", "-3" ... added when the name is taken there: a file copy, never a second
// encode, and never over a file that is already there. The copy's path, or nothing with the
// system's error on failure (no part of the copy is then left behind).
std::optional<std::filesystem::path> copyIntoPhotoLibrary(const std::filesystem::path& file, std::error_code& error);
// The same for an album file whose bytes the caller still holds: they are written, not read back.
std::optional<std::filesystem::path> copyIntoPhotoLibrary(const std::filesystem::path& file,
                                                          const std::vector<std::uint8_t>& bytes, std::error_code& error);
