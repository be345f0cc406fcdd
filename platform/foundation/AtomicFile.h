#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Writes the whole file to a temporary name in the same folder, flushes it and renames it over
// the target, so readers see the old or the new content, never a part. False on any failure (the
// target is then unchanged and the temporary file removed).
bool writeFileAtomically(const std::filesystem::path& path, std::string_view contents);

// Writes and flushes the contents under a new hidden name (".<name>.XXXXXX") in the folder of
// `beside`, for the caller to move into place; nothing when it could not be written.
std::optional<std::filesystem::path> writeHiddenTemporaryFile(const std::filesystem::path& beside,
                                                              std::string_view contents);

// Moves `from` to `to` only when nothing has that name yet; false otherwise, errno saying why
// (EEXIST when the name is taken).
bool renameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to);

// Moves `from` to the first of nameOf(1), nameOf(2), ... that is free, trying at most `attempts`
// names; the name it now has, or nothing (errno says why) with `from` left in place.
std::optional<std::filesystem::path> moveToFirstFreeName(const std::filesystem::path& from,
                                                         const std::function<std::filesystem::path(int)>& nameOf,
                                                         int attempts);

// The whole file, or nothing when it cannot be read or is larger than maxBytes.
std::optional<std::string> readWholeFile(const std::filesystem::path& path, std::size_t maxBytes);

} // namespace platform
