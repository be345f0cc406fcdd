#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/ClassRegistry.h"

namespace platform {
struct FileNumbering;
struct Image;
}

// The application's private album: numbered pictures ("%09d.jpg") and movies ("%09d.mov") with
// JPEG thumbnails ("thumb%09d.jpg"), all directly in the application's own Documents folder.
// Pictures and movies share one counter, so a number is never used twice across both kinds.
//
// Writers never write under an album name directly: they write a temporary file ("*.part", which
// the lists ignore) and hand it to moveIntoAlbum, which gives it the next free number without ever
// replacing a file (a number taken meanwhile, say by another running instance, is skipped). A
// number counts as taken while any of its picture, movie or thumbnail names exists.
class PhotoAlbum : public platform::Object {
public:
    static constexpr const char* albumEmptyNotification = "albumEmpty";
    static constexpr const char* temporarySuffix = ".part";

    // The process-wide album, made on the first call.
    static std::shared_ptr<PhotoAlbum> thePhotoAlbum();
    // For tests: the next thePhotoAlbum scans the (new) folder again.
    static void resetForTesting();

    // The album folder (created when missing).
    static std::filesystem::path directory();
    // True when the folder can be read and holds any entry at all.
    static bool hasFiles();

    PhotoAlbum();

    // Album file names (not thumbnails, ending ".jpg" or ".mov"), by the number they start with.
    std::vector<std::string> files() const;
    int count() const;
    // Removes the file and its thumbnail; answers whether the file is gone (callers that show the
    // album tell the user when it is not). A thumbnail that stays is harmless and not reported.
    bool deleteFile(std::string_view name);
    // Removes every file and link of the folder (links themselves, never what they point to);
    // false when the folder cannot be listed or any removal failed.
    bool deleteAll();

    // The path of the next free picture name ("%09d.jpg"), taking its number; nothing when no
    // number is left.
    std::optional<std::filesystem::path> nextFileName();
    // The path of the next free movie name ("%09d.mov"), taking its number; nothing when no number is left.
    std::optional<std::filesystem::path> nextMovieURL();
    // Moves a finished temporary file of this folder to the next free album name with the
    // extension ("jpg" or "mov"); the final path, or nothing when it could not be moved (the
    // temporary file is then left for the caller to remove; `why` and errno say why).
    std::optional<std::filesystem::path> moveIntoAlbum(const std::filesystem::path& temporary,
                                                       std::string_view extension, std::string* why = nullptr);
    // A temporary name in the folder for a file that will become an album file.
    std::filesystem::path temporaryPath(std::string_view extension) const;

    // The thumbnail of the newest file found when the album was made; nullptr when none.
    std::shared_ptr<platform::Image> lastImageThumbnail() const;
    // The file's thumbnail, else the file itself (nullptr for a movie without thumbnail).
    std::shared_ptr<platform::Image> thumbnailForFile(std::string_view name) const;
    std::filesystem::path thumbnailPathForURL(const std::filesystem::path& url) const;
    // The folder joined with "thumb" + the file's base name + ".jpg"; any folder in the argument is ignored.
    std::filesystem::path thumbnailPathForFile(const std::filesystem::path& file) const;
    static bool isMovieForFile(std::string_view name);

    std::int64_t maxFileNumber() const;
    std::optional<std::string> maxFile() const;

private:
    platform::FileNumbering numbering(std::string_view extension);
    std::optional<std::filesystem::path> nextPath(std::string_view extension);
    static std::filesystem::path albumPath(std::int64_t number, std::string_view extension);

    mutable std::mutex lock_;
    std::int64_t maxFileNumber_ = 0;
    std::optional<std::string> maxFile_;
};
