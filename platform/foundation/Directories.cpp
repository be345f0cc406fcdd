/*
 * Works out the application's folders and the user's own from environment variables, the
 * user-dirs.dirs file and the password entry. Except in userPlaces, a VANTOR_HOME root takes the
 * place of the XDG lookup; otherwise an absolute XDG variable wins over the fallback under the
 * home. ensured creates missing folders but drops errors, so a returned path does not prove that
 * the folder exists. Nothing is cached between calls.
 */
#include "platform/foundation/Directories.h"
#include "platform/foundation/UserDirsFile.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace platform {

namespace {

// Unset and empty variables both come out as an empty string, so the callers treat them alike.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// Tries HOME, then the password entry of the real user id, then the system's temporary folder, so
// the folders built on it have a base even for an account without a home.
fs::path userHome() {
    std::string home = environment("HOME");
    if (home.empty())
        if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) home = entry->pw_dir;
    return home.empty() ? fs::temp_directory_path() : fs::path(home);
}

// An XDG base directory: the variable when it holds an absolute path (the base-directory rules
// ignore relative ones), else the fallback under the user's home.
fs::path xdgBase(const char* variable, const char* fallbackUnderHome) {
    fs::path value = environment(variable);
    if (value.is_absolute()) return value;
    return userHome() / fallbackUnderHome;
}

// Reads one entry of user-dirs.dirs, as XDG_PICTURES_DIR="$HOME/Pictures".
fs::path configuredUserDir(const std::string& variable) {
    std::ifstream in(xdgBase("XDG_CONFIG_HOME", ".config") / "user-dirs.dirs");
    return platform::userDirFromConfig(in, variable, userHome());
}

// The variable comes first, then the entry in user-dirs.dirs, then the fallback: with neither set,
// XDG_MUSIC_DIR gives Music under the home. An empty path from the file counts as no entry.
fs::path xdgUserDir(const char* variable, const char* fallbackUnderHome) {
    fs::path value = environment(variable);
    if (value.is_absolute()) return value;
    value = configuredUserDir(variable);
    return value.empty() ? userHome() / fallbackUnderHome : value;
}

// A relative value is resolved against the current directory: "run" in /work gives /work/run. This
// happens on each call, so changing directory would move the root.
std::optional<fs::path> testHome() {
    std::string value = environment("VANTOR_HOME");
    if (value.empty()) return std::nullopt;
    std::error_code error;
    fs::path absolute = fs::absolute(value, error);
    return error ? fs::path(value) : absolute;
}

// Failure is not reported here; the caller finds out when it uses the folder.
fs::path ensured(fs::path folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    return folder;
}

} // namespace

fs::path Directories::home() {
    if (auto root = testHome()) return ensured(*root);
    return ensured(xdgBase("XDG_DATA_HOME", ".local/share") / "vantor");
}

fs::path Directories::documents() {
    return ensured(home() / "Documents");
}

fs::path Directories::applicationSupport() {
    return ensured(home() / "Application Support");
}

fs::path Directories::temporary() {
    fs::path folder = testHome() ? *testHome() / "tmp" : xdgBase("XDG_CACHE_HOME", ".cache") / "vantor" / "tmp";
    ensured(folder);
    // Half-written movies and pictures are nobody else's business.
    std::error_code error;
    // Sets mode 0700 on each call, also on a folder that already existed with wider permissions.
    // Only the last folder is changed, not its parents.
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, error);
    return folder;
}

fs::path Directories::photoLibrary() {
    // userPictures creates nothing itself, but creating the album here also makes a missing
    // pictures folder above it.
    return ensured(userPictures() / "Vantor");
}

fs::path Directories::movieLibrary() {
    return ensured(userVideos() / "Vantor");
}

fs::path Directories::userPictures() {
    if (auto root = testHome()) return *root / "Pictures";
    return xdgUserDir("XDG_PICTURES_DIR", "Pictures");
}

fs::path Directories::userVideos() {
    if (auto root = testHome()) return *root / "Videos";
    return xdgUserDir("XDG_VIDEOS_DIR", "Videos");
}

fs::path Directories::sharedThumbnails() {
    if (auto root = testHome()) return ensured(*root / "cache" / "thumbnails");
    return ensured(xdgBase("XDG_CACHE_HOME", ".cache") / "thumbnails");
}

fs::path Directories::music() {
    if (auto root = testHome()) return ensured(*root / "Music");
    return ensured(xdgUserDir("XDG_MUSIC_DIR", "Music"));
}

fs::path Directories::configFile() {
    // Only the folder goes through ensured; with the file name inside the call, a directory named
    // defaults.json would be made.
    if (auto root = testHome()) return ensured(*root / "config") / "defaults.json";
    return ensured(xdgBase("XDG_CONFIG_HOME", ".config") / "vantor") / "defaults.json";
}

fs::path Directories::dataDir() {
    return ensured(home() / "data");
}

std::vector<Directories::Place> Directories::userPlaces() {
    struct Wanted {
        const char* name;
        const char* variable;
        const char* fallback;
    };
    static constexpr Wanted wanted[] = {
        {"Desktop", "XDG_DESKTOP_DIR", "Desktop"},       {"Documents", "XDG_DOCUMENTS_DIR", "Documents"},
        {"Downloads", "XDG_DOWNLOAD_DIR", "Downloads"}, {"Pictures", "XDG_PICTURES_DIR", "Pictures"},
        {"Videos", "XDG_VIDEOS_DIR", "Videos"},         {"Music", "XDG_MUSIC_DIR", "Music"},
    };
    // Home must stay the first entry: the loop compares each folder with places.front().
    // VANTOR_HOME is not consulted here, so the chooser offers the user's real folders.
    std::vector<Place> places{{"Home", userHome()}};
    std::error_code error;
    for (const Wanted& w : wanted) {
        fs::path folder = xdgUserDir(w.variable, w.fallback);
        // A user without the folder has it set to the home itself: listed once, as Home.
        if (folder != places.front().path && fs::is_directory(folder, error)) places.push_back({w.name, folder});
    }
    return places;
}

} // namespace platform
