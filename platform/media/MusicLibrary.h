#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// A piece of the user's music as the song list shows it.
struct MediaItem {
    std::string title;  // the file's title tag, else its name without the extension
    std::string artist; // the artist tag, empty without one
    std::filesystem::path file;
    // Where the sound is read from; none when the file does not open with a sound track.
    std::optional<std::filesystem::path> assetURL;
};

// The music files in the user's Music folder and the folders below it: the files the movie reader
// opens, told by their bytes, not their names. Links are not followed and the walk is bounded
// (depth, entries looked at, items kept), so a huge or looping folder cannot hold the screen up.
class MusicLibrary {
public:
    static constexpr int maxDepth = 4;
    static constexpr std::size_t maxEntries = 4000;
    static constexpr std::size_t maxItems = 500;

    // The folder of the user's music (XDG_MUSIC_DIR).
    MusicLibrary();
    explicit MusicLibrary(std::filesystem::path folder);

    // Sorted by title, then artist, without regard to case.
    std::vector<MediaItem> items() const;

    // The item for one file; none when the movie reader refuses it.
    static std::optional<MediaItem> itemForFile(const std::filesystem::path& file);

private:
    std::filesystem::path folder_;
};

} // namespace platform
