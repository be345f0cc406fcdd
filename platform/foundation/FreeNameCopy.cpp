#include "platform/foundation/FreeNameCopy.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace platform {

namespace {


bool writeAll(int fd, const char* bytes, std::size_t count) {
    while (count > 0) {
        const ssize_t written = ::write(fd, bytes, count);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        count -= std::size_t(written);
    }
    return true;
}

// The bytes of `from` into a new file `to`; false with errno on failure. Written here rather than
// with std::filesystem::copy_file, which reports a full disk as an input/output error.
bool copyBytes(const fs::path& from, const fs::path& to) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0) {
        const int code = errno;
        ::close(in);
        errno = code;
        return false;
    }
    std::vector<char> buffer(1 << 20);
    bool ok = true;
    for (;;) {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        if (!writeAll(out, buffer.data(), std::size_t(got))) {
            ok = false;
            break;
        }
    }
    int code = ok ? 0 : errno;
    if (::close(out) != 0 && ok) {
        ok = false;
        code = errno;
    }
    ::close(in);
    errno = code;
    return ok;
}

// The bytes into a new file `to`; false with errno on failure.
bool writeBytes(const std::vector<std::uint8_t>& bytes, const fs::path& to) {
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0) return false;
    bool ok = writeAll(out, reinterpret_cast<const char*>(bytes.data()), bytes.size());
    int code = ok ? 0 : errno;
    if (::close(out) != 0 && ok) {
        ok = false;
        code = errno;
    }
    errno = code;
    return ok;
}

// Gives the finished copy the first free name; false with errno when none could be given.
bool renameToFreeName(const fs::path& temporary, const fs::path& folder, const fs::path& file,
                      fs::path& target) {
    for (int n = 1; n < 1000; ++n) {
        const std::string name =
            n == 1 ? file.filename().string() : file.stem().string() + "-" + std::to_string(n) + file.extension().string();
        target = folder / name;
        if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return true;
        if (errno == EEXIST) continue;
        // File systems without the flag: a hard link refuses an existing name as well.
        if (errno != EINVAL && errno != ENOSYS) return false;
        if (::link(temporary.c_str(), target.c_str()) == 0) {
            ::unlink(temporary.c_str());
            return true;
        }
        if (errno != EEXIST) return false;
    }
    errno = EEXIST;
    return false;
}

// `write` fills a temporary file of the folder, which then takes the file's name or the first free
// one after it.
template <class Write>
std::optional<fs::path> addToFolder(const fs::path& file, const fs::path& folder, std::error_code& error,
                                    const Write& write) {
    error.clear();
    const fs::path temporary = folder / ("." + file.filename().string() + "." + std::to_string(::getpid()) + ".part");
    fs::path target;
    if (write(temporary) && renameToFreeName(temporary, folder, file, target)) return target;
    error = std::error_code(errno ? errno : EIO, std::generic_category());
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return std::nullopt;
}

} // namespace

std::optional<fs::path> copyToFreeName(const fs::path& file, const fs::path& folder, std::error_code& error) {
    return addToFolder(file, folder, error, [&](const fs::path& temporary) { return copyBytes(file, temporary); });
}

std::optional<fs::path> writeToFreeName(const std::vector<std::uint8_t>& bytes, const fs::path& name,
                                        const fs::path& folder, std::error_code& error) {
    return addToFolder(name, folder, error, [&](const fs::path& temporary) { return writeBytes(bytes, temporary); });
}

} // namespace platform
