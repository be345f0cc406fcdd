#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

namespace platform {

// Copies a file into a folder under its own name, or with "-2", "-3" ... added when the name is
// taken there: the bytes as they are, never over a file that is already there. The copy is
// written to a temporary name in the folder and then takes its name. The copy's path, or nothing
// with the system's error (no part of the copy is then left behind).
std::optional<std::filesystem::path> copyToFreeName(const std::filesystem::path& file,
                                                    const std::filesystem::path& folder, std::error_code& error);
// The same for bytes the caller holds, under the name of `name` (its folder part is ignored).
std::optional<std::filesystem::path> writeToFreeName(const std::vector<std::uint8_t>& bytes,
                                                     const std::filesystem::path& name,
                                                     const std::filesystem::path& folder, std::error_code& error);

} // namespace platform
