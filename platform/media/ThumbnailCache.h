#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/media/Image.h"

namespace platform {

// The freedesktop thumbnail cache that file managers share: 256-pixel PNGs in "large/", named by
// the MD5 of the file's URI, each holding the URI and the file's time ("Thumb::URI",
// "Thumb::MTime"); a thumbnail is valid while both match its file. A file that cannot be decoded
// gets a marker under "fail/vantor-<version>/" so that it is not tried again until it changes.
// Folders are made 0700 and files 0600, each written under a temporary name and renamed.
class ThumbnailCache {
public:
    static constexpr int kLargeSide = 256;

    struct Thumbnail {
        Image image;       // blank (0 x 0) when the file failed
        bool fromCache = false;
        bool failed = false;
        std::string error; // why a file failed
    };

    // The cache under `root`, by default the shared one ($XDG_CACHE_HOME/thumbnails, under
    // VANTOR_HOME in tests).
    explicit ThumbnailCache(std::filesystem::path root = {});

    // "file://" and the absolute path, escaped as GLib escapes it, which is what names the thumbnail.
    static std::string fileURI(const std::filesystem::path& absolutePath);
    static std::string md5Hex(const std::string& text);

    std::filesystem::path thumbnailPath(const std::filesystem::path& file) const;
    std::filesystem::path failurePath(const std::filesystem::path& file) const;

    // The stored thumbnail when it is valid for the file as it is now; the file itself is not read.
    std::optional<Image> cached(const std::filesystem::path& file) const;
    // The cached thumbnail, else one made from the picture (or a movie's first frame) and stored.
    Thumbnail thumbnail(const std::filesystem::path& file, bool isMovie);

private:
    std::filesystem::path root_;
};

} // namespace platform
