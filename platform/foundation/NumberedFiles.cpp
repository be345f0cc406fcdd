#include "platform/foundation/NumberedFiles.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <limits>
#include <system_error>

#include "platform/foundation/AtomicFile.h"

namespace fs = std::filesystem;

namespace platform {

namespace {

constexpr std::int64_t largestNumber = std::numeric_limits<std::int64_t>::max();
// Each skipped number is one another writer holds; a folder that keeps refusing is given up on.
constexpr int maxAttempts = 1000;

void tell(std::string* why, std::string text) {
    if (why) *why = std::move(text);
}

bool anyExists(const std::vector<fs::path>& paths) {
    for (const fs::path& path : paths) {
        std::error_code error;
        // A dangling link still holds its name.
        if (fs::exists(fs::symlink_status(path, error))) return true;
    }
    return false;
}

} // namespace

std::int64_t leadingFileNumber(std::string_view name) {
    std::int64_t value = 0;
    for (char c : name) {
        if (c < '0' || c > '9') break;
        const int digit = c - '0';
        if (value > (largestNumber - digit) / 10) return largestNumber;
        value = value * 10 + digit;
    }
    return value;
}

std::string numberedFileName(std::int64_t number, std::string_view extension) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%09" PRId64 ".", number);
    return std::string(digits) + std::string(extension);
}

std::optional<std::int64_t> advanceFileNumber(std::int64_t& last) {
    if (last == largestNumber) return std::nullopt;
    return ++last;
}

namespace {

// Takes numbers until `place` accepts one: it answers true when done, false to skip the number
// (taken), and sets `failed` to stop. Bounded, so a folder that keeps refusing is given up on.
template <class Place>
std::optional<std::int64_t> takeNumberUntil(const FileNumbering& numbering, std::string* why, Place&& place) {
    for (int attempt = 0; attempt < maxAttempts; ++attempt) {
        const std::optional<std::int64_t> number = numbering.takeNumber();
        if (!number) {
            tell(why, "no file number is left");
            errno = EOVERFLOW;
            return std::nullopt;
        }
        bool failed = false;
        if (place(*number, failed)) return number;
        if (failed) return std::nullopt;
    }
    tell(why, "every file number tried is taken");
    errno = EEXIST;
    return std::nullopt;
}

} // namespace

std::optional<std::int64_t> takeFreeFileNumber(const FileNumbering& numbering, std::string* why) {
    return takeNumberUntil(numbering, why,
                           [&](std::int64_t number, bool&) { return !anyExists(numbering.pathsOf(number)); });
}

std::optional<fs::path> moveToFreeFileNumber(const fs::path& file, const FileNumbering& numbering, std::string* why) {
    std::optional<fs::path> placed;
    takeNumberUntil(numbering, why, [&](std::int64_t number, bool& failed) {
        const std::vector<fs::path> paths = numbering.pathsOf(number);
        if (anyExists(paths)) return false;
        if (renameWithoutReplacing(file, paths.front())) {
            placed = paths.front();
            return true;
        }
        // EEXIST: taken between the look and the move, so on to the next number.
        if (errno != EEXIST) {
            const int code = errno;
            tell(why, std::strerror(code));
            errno = code;
            failed = true;
        }
        return false;
    });
    return placed;
}

} // namespace platform
