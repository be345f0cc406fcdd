/*
 * Keeps the album folder: lists it, hands out numbers, moves finished files in and deletes them.
 * The folder itself is the only index; the constructor scans it once to learn the highest number,
 * and files() reads it afresh on each call. New names come from numbering(), which nextPath and
 * moveIntoAlbum share, so both draw on the same counter. lock_ guards that counter and maxFile_,
 * not the files, so disk work is done without it.
 */
#include "capture/writers/PhotoAlbum.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <system_error>

#include "platform/foundation/Directories.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NumberedFiles.h"
#include "platform/media/ImageCodec.h"
#include "platform/services/CrashReporter.h"

namespace fs = std::filesystem;

VANTOR_REGISTER_ROOT_CLASS(PhotoAlbum);

namespace {

std::mutex singletonMutex;
std::shared_ptr<PhotoAlbum> singleton;

bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// rfind from position 0 tests the prefix only. "000000007.jpg" passes, "thumb000000007.jpg" does
// not, and a temporary name fails because it ends in ".part".
bool isAlbumFileName(std::string_view name) {
    return name.rfind("thumb", 0) != 0 && (endsWith(name, ".mov") || endsWith(name, ".jpg"));
}

std::shared_ptr<platform::Image> imageOfFile(const fs::path& path) {
    std::error_code error;
    if (!fs::is_regular_file(path, error)) return nullptr;
    auto image = platform::ImageCodec::decodeFile(path);
    return image ? std::make_shared<platform::Image>(std::move(*image)) : nullptr;
}

} // namespace

std::shared_ptr<PhotoAlbum> PhotoAlbum::thePhotoAlbum() {
    std::lock_guard guard(singletonMutex);
    // The constructor scans the folder under this mutex, so two first callers still get one album
    // and one scan.
    if (!singleton) singleton = std::make_shared<PhotoAlbum>();
    return singleton;
}

void PhotoAlbum::resetForTesting() {
    std::lock_guard guard(singletonMutex);
    // Whoever still holds the old album keeps it alive, with its own counter.
    singleton.reset();
}

fs::path PhotoAlbum::directory() { return platform::Directories::documents(); }

bool PhotoAlbum::hasFiles() {
    std::error_code error;
    fs::directory_iterator it(directory(), error);
    return !error && it != fs::directory_iterator();
}

PhotoAlbum::PhotoAlbum() {
    for (const std::string& name : files()) {
        const std::int64_t number = platform::leadingFileNumber(name);
        // Strictly greater, so of two files with one number the first in order is kept: with
        // 000000003.jpg, 000000007.jpg and 000000007.mov the result is 7 and "000000007.jpg".
        if (number > maxFileNumber_) {
            maxFileNumber_ = number;
            maxFile_ = name;
        }
    }
}

std::vector<std::string> PhotoAlbum::files() const {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(directory(), error), end; !error && it != end; it.increment(error)) {
        std::string name = it->path().filename().string();
        if (isAlbumFileName(name)) names.push_back(std::move(name));
    }
    // A listing that breaks off gives no names at all rather than a partial list that looks
    // complete.
    if (error) return {};
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::int64_t na = platform::leadingFileNumber(a), nb = platform::leadingFileNumber(b);
        // The name breaks ties, which gives files with the same number a fixed order whatever
        // order the folder lists them in.
        return na != nb ? na < nb : a < b;
    });
    return names;
}

int PhotoAlbum::count() const { return static_cast<int>(files().size()); }

bool PhotoAlbum::deleteFile(std::string_view name) {
    // Keeps only the last component, so a name with a folder in it still means an entry of the
    // album.
    fs::path file = fs::path(name).filename();
    std::error_code error;
    fs::remove(directory() / file, error);
    // Judged by looking again, not by what remove answered: a file that was already missing counts
    // as gone. symlink_status sees a link itself, even one whose target is missing.
    const bool gone = !fs::exists(fs::symlink_status(directory() / file, error));
    fs::remove(thumbnailPathForFile(file), error);
    return gone;
}

bool PhotoAlbum::deleteAll() {
    platform::CrashReporter::shared().leaveBreadcrumb("deleteAll");
    // Collected first and removed afterwards, so the folder does not change under the iterator and
    // a failed listing deletes nothing.
    std::vector<fs::path> entries;
    std::error_code error;
    for (fs::directory_iterator it(directory(), error), end; !error && it != end; it.increment(error)) {
        // Files and links only: a link goes, never what it points to, and nothing is descended into.
        fs::file_status status = it->symlink_status(error);
        if (!error && (fs::is_regular_file(status) || fs::is_symlink(status))) entries.push_back(it->path());
    }
    if (error) return false;

    bool failed = false;
    for (const fs::path& entry : entries) {
        std::error_code removeError;
        // false without an error means that the entry was already gone, which is no failure.
        if (!fs::remove(entry, removeError) && removeError) failed = true;
    }
    {
        std::lock_guard guard(lock_);
        maxFile_.reset();
        // After a failed removal the counter stays where it is, since files that remain may still
        // hold high numbers.
        if (failed) return false;
        maxFileNumber_ = 1;
    }
    // Posted with lock_ released: it is not recursive, and an observer may well ask the album for
    // maxFile.
    platform::NotificationCenter::defaultCenter().post(albumEmptyNotification);
    return true;
}

fs::path PhotoAlbum::albumPath(std::int64_t number, std::string_view extension) {
    return directory() / platform::numberedFileName(number, extension);
}

// The returned functions hold a bare this, so they must not outlive the album; both callers use
// them up before returning. The extension is copied because the view may not last as long.
platform::FileNumbering PhotoAlbum::numbering(std::string_view extension) {
    return {[this]() -> std::optional<std::int64_t> {
                std::lock_guard guard(lock_);
                return platform::advanceFileNumber(maxFileNumber_);
            },
            [this, extension = std::string(extension)](std::int64_t number) -> std::vector<fs::path> {
                // Pictures and movies share the numbers, and a thumbnail holds its number as well.
                const fs::path own = albumPath(number, extension);
                // The own path must come first, as nextPath takes the front. For 12 and "mov":
                // 000000012.mov, 000000012.jpg, thumb000000012.jpg.
                return {own, albumPath(number, extension == "jpg" ? "mov" : "jpg"), thumbnailPathForFile(own)};
            }};
}

std::optional<fs::path> PhotoAlbum::nextPath(std::string_view extension) {
    const platform::FileNumbering names = numbering(extension);
    const std::optional<std::int64_t> number = platform::takeFreeFileNumber(names);
    // No file is made here: a number taken and then not used leaves a gap.
    if (!number) return std::nullopt;
    return names.pathsOf(*number).front();
}

std::optional<fs::path> PhotoAlbum::nextFileName() { return nextPath("jpg"); }

std::optional<fs::path> PhotoAlbum::nextMovieURL() { return nextPath("mov"); }

fs::path PhotoAlbum::temporaryPath(std::string_view extension) const {
    static std::atomic<unsigned> serial{0};
    // The process id keeps two running instances apart, the counter two calls within one. The
    // first call in process 4321 for "mov" gives "incoming-4321-1.mov.part".
    std::string name = "incoming-" + std::to_string(::getpid()) + "-" + std::to_string(++serial) + "." +
                       std::string(extension) + temporarySuffix;
    return directory() / name;
}

std::optional<fs::path> PhotoAlbum::moveIntoAlbum(const fs::path& temporary, std::string_view extension,
                                                  std::string* why) {
    return platform::moveToFreeFileNumber(temporary, numbering(extension), why);
}

std::shared_ptr<platform::Image> PhotoAlbum::lastImageThumbnail() const {
    // A copy taken under lock_, so the picture is decoded without holding it.
    std::optional<std::string> last = maxFile();
    return last ? thumbnailForFile(*last) : nullptr;
}

std::shared_ptr<platform::Image> PhotoAlbum::thumbnailForFile(std::string_view name) const {
    if (auto thumbnail = imageOfFile(thumbnailPathForFile(name))) return thumbnail;
    // A movie cannot be decoded as a picture, so only pictures fall back to the file itself.
    if (isMovieForFile(name)) return nullptr;
    return imageOfFile(directory() / fs::path(name).filename());
}

fs::path PhotoAlbum::thumbnailPathForURL(const fs::path& url) const { return thumbnailPathForFile(url); }

fs::path PhotoAlbum::thumbnailPathForFile(const fs::path& file) const {
    // stem drops folder and extension, so 000000012.jpg and 000000012.mov would share one
    // thumbnail; this is why the two kinds may not share a number.
    return directory() / ("thumb" + file.stem().string() + ".jpg");
}

bool PhotoAlbum::isMovieForFile(std::string_view name) { return fs::path(name).extension() == ".mov"; }

std::int64_t PhotoAlbum::maxFileNumber() const {
    std::lock_guard guard(lock_);
    return maxFileNumber_;
}

std::optional<std::string> PhotoAlbum::maxFile() const {
    std::lock_guard guard(lock_);
    return maxFile_;
}
