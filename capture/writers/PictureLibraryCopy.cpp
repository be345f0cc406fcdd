/*
 * Picks the library folder by the file's extension, videos in one and everything else in the
 * other, and leaves the free name and the writing to the platform helpers.
 */
#include "capture/writers/PictureLibraryCopy.h"

#include "platform/foundation/Directories.h"
#include "platform/foundation/FreeNameCopy.h"

namespace fs = std::filesystem;

namespace {

// Movies go beside the user's other videos, where file managers and players look for them.
fs::path libraryFolderFor(const fs::path& file) {
    const std::string extension = file.extension().string();
    if (extension == ".mov" || extension == ".mp4" || extension == ".m4v") return platform::Directories::movieLibrary();
    return platform::Directories::photoLibrary();
}

} // namespace

std::optional<fs::path> copyIntoPhotoLibrary(const fs::path& file, std::error_code& error) {
    return platform::copyToFreeName(file, libraryFolderFor(file), error);
}

std::optional<fs::path> copyIntoPhotoLibrary(const fs::path& file, const std::vector<std::uint8_t>& bytes,
                                             std::error_code& error) {
    // Here file gives only the name and the extension that picks the folder; the content comes
    // from bytes.
    return platform::writeToFreeName(bytes, file, libraryFolderFor(file), error);
}
