#include "capture/writers/PictureLibraryCopy.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "platform/foundation/Directories.h"

namespace fs = std::filesystem;

std::optional<fs::path> copyIntoPhotoLibrary(const fs::path& file) {
    const fs::path library = platform::Directories::photoLibrary();
    const fs::path temporary = library / ("." + file.filename().string() + "." + std::to_string(::getpid()) + ".part");
    std::error_code error;
    if (!fs::copy_file(file, temporary, fs::copy_options::overwrite_existing, error)) {
        fs::remove(temporary, error);
        return std::nullopt;
    }
    for (int n = 1; n < 1000; ++n) {
        const std::string name =
            n == 1 ? file.filename().string() : file.stem().string() + "-" + std::to_string(n) + file.extension().string();
        const fs::path target = library / name;
        if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return target;
        if (errno == EEXIST) continue;
        // File systems without the flag: a hard link refuses an existing name as well.
        if ((errno == EINVAL || errno == ENOSYS) && ::link(temporary.c_str(), target.c_str()) == 0) {
            ::unlink(temporary.c_str());
            return target;
        }
        if (errno != EEXIST) break;
    }
    fs::remove(temporary, error);
    return std::nullopt;
}
