#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Folders of files named by a number: at least nine decimal digits with leading zeros and an
// extension, as 000000012.jpg. Numbers are 64-bit, so counting never wraps; a name whose digits go
// past the largest number counts as the largest, after which the folder has no number left.

// The value of a name's leading decimal digits, 0 without any; saturates instead of overflowing.
std::int64_t leadingFileNumber(std::string_view name);
// "%09lld" of the number, a dot and the extension.
std::string numberedFileName(std::int64_t number, std::string_view extension);
// Raises `last` by one and answers it; nothing (and `last` unchanged) when it is the largest.
std::optional<std::int64_t> advanceFileNumber(std::int64_t& last);

// How one folder hands out numbers.
struct FileNumbering {
    // The next number, taken for good (under the owner's lock); nothing when none is left.
    std::function<std::optional<std::int64_t>()> takeNumber;
    // Every path that claims a number; the first is the name a new file of the number gets.
    std::function<std::vector<std::filesystem::path>(std::int64_t)> pathsOf;
};

// Takes numbers until one that no existing file claims; a number some other writer took is
// skipped. Nothing, with the reason in `why`, when no number is left or too many in a row were taken.
std::optional<std::int64_t> takeFreeFileNumber(const FileNumbering& numbering, std::string* why = nullptr);

// Moves a finished file of the same folder to the first path of a free number without ever
// replacing a file; its new path, or nothing (the file is left where it was, `why` says why).
std::optional<std::filesystem::path> moveToFreeFileNumber(const std::filesystem::path& file,
                                                          const FileNumbering& numbering,
                                                          std::string* why = nullptr);

} // namespace platform
