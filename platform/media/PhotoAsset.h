#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// The photo library's own media type numbers.
enum class PhotoMediaType { Unknown = 0, Image = 1, Video = 2 };

// One picture or movie of the user's folders, as the library lists it.
struct PhotoAsset {
    using Time = std::chrono::system_clock::time_point;

    // The root's name and the path inside it: "Pictures/Trip/a.jpg". Stable across runs, so that
    // archives may keep it.
    std::string localIdentifier;
    std::filesystem::path path;
    PhotoMediaType mediaType = PhotoMediaType::Unknown;
    // "public.jpeg", "public.png", "com.compuserve.gif", "com.apple.quicktime-movie", ...
    std::string typeIdentifier;
    // When it was taken: EXIF DateTimeOriginal, else the movie's creation_time, else the file's time.
    Time creationDate;
    Time modificationDate;
    // Folders keep no favourites; kept for the sort order the pickers use.
    bool isFavorite = false;

    bool isGif() const { return typeIdentifier == "com.compuserve.gif"; }
};

// What `path` holds, found by its bytes (pictures) or by the movie reader (movies); nullopt for any
// other file.
std::optional<PhotoAsset> probePhotoAsset(const std::filesystem::path& path, std::string localIdentifier);

// "yyyy:MM:dd HH:mm:ss" in local time, as EXIF writes dates; nullopt when it does not parse.
std::optional<PhotoAsset::Time> parseExifDate(const std::string& text);

} // namespace platform
