#include "capture/writers/PictureLibraryCopy.h"

#include "platform/foundation/Directories.h"
#include "platform/foundation/FreeNameCopy.h"

namespace fs = std::filesystem;

std::optional<fs::path> copyIntoPhotoLibrary(const fs::path& file, std::error_code& error) {
    return platform::copyToFreeName(file, platform::Directories::photoLibrary(), error);
}

std::optional<fs::path> copyIntoPhotoLibrary(const fs::path& file, const std::vector<std::uint8_t>& bytes,
                                             std::error_code& error) {
    return platform::writeToFreeName(bytes, file, platform::Directories::photoLibrary(), error);
}
