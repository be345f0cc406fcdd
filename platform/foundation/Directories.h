#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// The application's folders. When VANTOR_HOME is set every one of them lives under it (tests move
// it); otherwise they follow the XDG base and user directories. Each call re-reads the environment
// and creates the folder when it is missing.
class Directories {
public:
    // VANTOR_HOME, else $XDG_DATA_HOME/vantor (~/.local/share/vantor).
    static std::filesystem::path home();
    // The application's own album.
    static std::filesystem::path documents();
    static std::filesystem::path applicationSupport();
    // Private scratch space that the application may empty ($XDG_CACHE_HOME/vantor/tmp).
    static std::filesystem::path temporary();
    // Where pictures are copied for the user ($XDG_PICTURES_DIR/Vantor).
    static std::filesystem::path photoLibrary();
    // Where movies are copied for the user ($XDG_VIDEOS_DIR/Vantor), beside other programs' videos.
    static std::filesystem::path movieLibrary();
    // The user's own pictures and videos ($XDG_PICTURES_DIR, $XDG_VIDEOS_DIR); unlike the others
    // these are never created: a user without a videos folder keeps having none.
    static std::filesystem::path userPictures();
    static std::filesystem::path userVideos();
    // The thumbnail cache that file managers share ($XDG_CACHE_HOME/thumbnails).
    static std::filesystem::path sharedThumbnails();
    // The user's music ($XDG_MUSIC_DIR).
    static std::filesystem::path music();
    // The user defaults file; its folder is created, the file is not.
    static std::filesystem::path configFile();
    // Logs and other data of the application's own.
    static std::filesystem::path dataDir();

    // The user's home and those of its XDG folders (desktop, documents, downloads, pictures,
    // videos, music) that exist, for a folder chooser; nothing is created.
    struct Place {
        std::string name;
        std::filesystem::path path;
    };
    static std::vector<Place> userPlaces();
};

} // namespace platform
