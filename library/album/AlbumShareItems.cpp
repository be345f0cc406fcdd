/*
 * Turns album file names into share items in the order given, silently dropping unusable names, so
 * the result may be shorter than the input or empty.
 */
#include "library/album/AlbumShareItems.h"

#include <system_error>

#include "capture/writers/PhotoAlbum.h"
#include "platform/media/Image.h"
#include "platform/media/ImageCodec.h"

std::vector<platform::ActivityItem> albumShareItems(const std::vector<std::string>& names) {
    std::vector<platform::ActivityItem> items;
    const auto folder = PhotoAlbum::directory();
    for (const std::string& name : names) {
        const auto path = folder / name;
        std::error_code error;
        // With an error_code a failed lookup returns false instead of throwing, so the name is
        // skipped.
        if (!std::filesystem::is_regular_file(path, error)) continue;
        if (PhotoAlbum::isMovieForFile(name)) {
            items.push_back({path.string(), nullptr});
            continue;
        }
        auto picture = platform::ImageCodec::decodeFile(path);
        if (picture) items.push_back({path.string(), std::make_shared<const platform::Image>(std::move(*picture))});
    }
    return items;
}
