/*
 * Walks a music folder and turns the files that the asset reader can open into a sorted song list.
 * items drives the walk within the class's limits and hands visible regular files to itemForFile,
 * which opens them and reads their tags. A walk that fails midway still gives what it had found.
 */
#include "platform/media/MusicLibrary.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "platform/foundation/Directories.h"
#include "platform/media/av/AssetReader.h"

namespace fs = std::filesystem;

namespace platform {

namespace {

std::string folded(const std::string& text) {
    std::string lower = text;
    // tolower does not accept negative values, hence the unsigned char for bytes above 127.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower;
}

} // namespace

MusicLibrary::MusicLibrary() : folder_(Directories::music()) {}

MusicLibrary::MusicLibrary(fs::path folder) : folder_(std::move(folder)) {}

std::optional<MediaItem> MusicLibrary::itemForFile(const fs::path& file) {
    std::string error;
    auto reader = AssetReader::open(file.string(), error);
    if (!reader) return std::nullopt;
    MediaItem item;
    item.file = file;
    item.title = reader->tag("title");
    if (item.title.empty()) item.title = file.stem().string();
    item.artist = reader->tag("artist");
    if (reader->audioTrackCount() > 0) item.assetURL = file;
    return item;
}

std::vector<MediaItem> MusicLibrary::items() const {
    std::vector<MediaItem> found;
    std::error_code error;
    std::size_t entries = 0;
    fs::recursive_directory_iterator it(folder_, fs::directory_options::skip_permission_denied, error), end;
    for (; !error && it != end && entries < maxEntries && found.size() < maxItems; it.increment(error)) {
        ++entries;
        const fs::path path = it->path();
        // This is the status of the link itself, so a link is neither a folder nor a regular file
        // below and is passed over.
        const fs::file_status status = it->symlink_status(error);
        if (error) break;
        const bool hidden = path.filename().string().starts_with(".");
        if (fs::is_directory(status)) {
            // Depth is 0 directly inside the folder, so with maxDepth 4 a directory at depth 3 is
            // not entered.
            if (hidden || it.depth() + 1 >= maxDepth) it.disable_recursion_pending();
            continue;
        }
        if (hidden || !fs::is_regular_file(status)) continue;
        if (auto item = itemForFile(path)) found.push_back(std::move(*item));
    }
    // Equal titles and artists fall back to the path, so the order does not depend on the walk.
    std::sort(found.begin(), found.end(), [](const MediaItem& a, const MediaItem& b) {
        const auto ka = std::make_pair(folded(a.title), folded(a.artist));
        const auto kb = std::make_pair(folded(b.title), folded(b.artist));
        return ka != kb ? ka < kb : a.file < b.file;
    });
    return found;
}

} // namespace platform
