/*
 * Writes files by way of a temporary neighbour, moves files without overwriting, and reads files
 * up to a size limit. writeFileAtomically builds on writeHiddenTemporaryFile and then renames the
 * result over the target; moveToFirstFreeName repeats renameWithoutReplacing over a series of
 * names. Failures are reported through the return value, with errno kept for the caller where
 * cleanup could change it.
 */
#include "platform/foundation/AtomicFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace fs = std::filesystem;

namespace platform {

namespace {

// write() may take only part of the data, so the loop goes on from where it stopped; a call
// interrupted by a signal is repeated.
bool writeAll(int fd, std::string_view contents) {
    const char* at = contents.data();
    std::size_t left = contents.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, at, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        at += written;
        left -= std::size_t(written);
    }
    return true;
}

} // namespace

std::optional<fs::path> writeHiddenTemporaryFile(const fs::path& beside, std::string_view contents) {
    // For "/a/b.txt" the pattern is "/a/.b.txt.XXXXXX". It lies in the target's folder because
    // rename() cannot cross file systems, and mkstemp puts the real name into the same string.
    std::string pattern = (beside.parent_path() / ("." + beside.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return std::nullopt;
    bool ok = writeAll(fd, contents) && ::fsync(fd) == 0;
    // mkstemp makes the file private; settings, archives and pictures are the user's ordinary files.
    ::fchmod(fd, 0644);
    // close() stands first so that the descriptor is released even after a failed write, and its
    // own failure counts too.
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        const int code = errno;
        ::unlink(pattern.c_str());
        errno = code;
        return std::nullopt;
    }
    return fs::path(pattern);
}

bool writeFileAtomically(const fs::path& path, std::string_view contents) {
    const std::optional<fs::path> temporary = writeHiddenTemporaryFile(path, contents);
    if (!temporary) return false;
    if (::rename(temporary->c_str(), path.c_str()) == 0) return true;
    const int code = errno;
    ::unlink(temporary->c_str());
    errno = code;
    return false;
}

bool renameWithoutReplacing(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    // Only these two codes lead to the fallback; EEXIST and other errors go straight back to the
    // caller.
    if (errno != EINVAL && errno != ENOSYS) return false;
    // File systems without the flag: a hard link fails on an existing name as well.
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    ::unlink(from.c_str());
    return true;
}

std::optional<fs::path> moveToFirstFreeName(const fs::path& from, const std::function<fs::path(int)>& nameOf,
                                            int attempts) {
    // With `attempts` of 0 or less the loop never runs, and errno then reads as if the names were
    // taken.
    errno = EEXIST;
    for (int n = 1; n <= attempts; ++n) {
        const fs::path target = nameOf(n);
        if (renameWithoutReplacing(from, target)) return target;
        // Only a taken name is worth another try. With names 1 and 2 taken, the file ends up as
        // nameOf(3).
        if (errno != EEXIST) return std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::string> readWholeFile(const fs::path& path, std::size_t maxBytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string contents;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0) break;
        // Checked before appending, so a file of exactly maxBytes is accepted and one byte more is
        // refused. An empty file gives an empty string, not nothing.
        if (contents.size() + std::size_t(got) > maxBytes) {
            ::close(fd);
            return std::nullopt;
        }
        contents.append(buffer, std::size_t(got));
    }
    ::close(fd);
    return contents;
}

} // namespace platform
