/*
 * Keeps numbered pictures and their thumbnails in one folder per store, with three shared stores
 * made on first use. A save writes a hidden file, moves it to a free number, adds the thumbnail
 * and drops the texture list; a deletion drops the list too. The next count or texture request
 * rebuilds it from the folder in getInfo(). lock_ guards the list, the highest number and the
 * camera setting, while a separate lock guards the shared stores. getInfo() expects lock_ to be
 * held already, whereas dropTextureList() and the numbering take it themselves and must be called
 * without it.
 */
#include "library/PhotoPickerDB.h"

#include <algorithm>
#include <string_view>
#include <system_error>

#include "engine/render/ThumbnailTexture.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Directories.h"
#include "platform/foundation/NumberedFiles.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/ImageCodec.h"
#include "platform/services/CrashReporter.h"

namespace fs = std::filesystem;

namespace {

// Also the mark that tells the two kinds of file apart: a picture whose own name began with it
// would count as a thumbnail and be missing from files().
constexpr std::string_view thumbPrefix = "thumb";

// Guards the three pointers only; what goes on inside a store is guarded by that store's own
// lock_.
struct SharedStores {
    std::mutex lock;
    std::shared_ptr<PhotoPickerDB> images, backgrounds, stickers;
};

SharedStores& sharedStores() {
    static SharedStores stores;
    return stores;
}

// The slot is a pointer to a member, so one function serves all three stores. The store is built
// while the lock is held, so two threads asking at once get the same one; for the same reason the
// PhotoPickerDB constructor must not ask for a shared store.
std::shared_ptr<PhotoPickerDB> sharedStore(std::shared_ptr<PhotoPickerDB> SharedStores::*slot, const char* name) {
    auto& stores = sharedStores();
    std::lock_guard lock(stores.lock);
    auto& store = stores.*slot;
    if (!store) store = std::make_shared<PhotoPickerDB>(name);
    return store;
}

std::shared_ptr<PictureStoreInterface> userPictures() { return PhotoPickerDB::thePhotoDB(); }

// The comma expression registers the provider during static initialisation and yields true for the
// constant. Only the function's address is handed over here; the store is made when the provider
// is called.
[[maybe_unused]] const bool userPicturesInstalled = (PictureStoreInterface::setUserPicturesProvider(&userPictures), true);

std::shared_ptr<PictureStoreInterface> backgroundPictures() { return PhotoPickerDB::theBackgroundPhotoDB(); }

[[maybe_unused]] const bool backgroundPicturesInstalled =
    (PictureStoreInterface::setBackgroundPicturesProvider(&backgroundPictures), true);

bool beginsWithThumb(const std::string& name) { return name.starts_with(thumbPrefix); }

// Lists the names of regular files, in whatever order the folder gives them. A folder that can't
// be opened yields an empty list, and an error part way ends the loop with the names found so far;
// neither is reported to the caller.
std::vector<std::string> folderEntries(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        // Hidden entries are our own files being written (and never pictures).
        if (name.empty() || name.front() == '.') continue;
        // Kept apart from error, so that one entry whose type can't be read is skipped instead of
        // ending the whole loop.
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        names.push_back(name);
    }
    return names;
}

// Sorts by number, so that 2 comes before 10, which plain text order would reverse. skip passes
// over the thumbnail prefix: with skip 5, "thumb12.png" is compared as "12.png". Equal numbers
// fall back to the full name, which keeps the order the same from one reading to the next.
void sortByNumber(std::vector<std::string>& names, std::size_t skip) {
    std::stable_sort(names.begin(), names.end(), [skip](const std::string& a, const std::string& b) {
        // substr throws when its start lies past the end, hence the min.
        const auto na = PhotoPickerDB::numberOfName(a.substr(std::min(skip, a.size())));
        const auto nb = PhotoPickerDB::numberOfName(b.substr(std::min(skip, b.size())));
        return na != nb ? na < nb : a < b;
    });
}

// Gives the text after the last dot, or an empty string without a dot. Case is kept, so "JPG"
// doesn't match "jpg".
std::string extensionOf(const std::string& name) {
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

// The extensions a picture of the store may have: a number is held by any of them.
constexpr const char* pictureExtensions[] = {"jpg", "png", "gif", "mov"};

// Written inside the store's own folder, so that the later step to the final name is a rename
// within one folder and not a copy.
std::optional<fs::path> writeHidden(const fs::path& folder, const std::vector<std::uint8_t>& bytes) {
    return platform::writeHiddenTemporaryFile(
        folder / "incoming", std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::optional<std::vector<std::uint8_t>> encode(const platform::Image& image, const std::string& extension) {
    if (extension == "jpg") return platform::ImageCodec::encodeJpeg(image, 1.0f);
    return platform::ImageCodec::encodePng(image);
}

} // namespace

std::shared_ptr<PhotoPickerDB> PhotoPickerDB::thePhotoDB() { return sharedStore(&SharedStores::images, "Images"); }

std::shared_ptr<PhotoPickerDB> PhotoPickerDB::theBackgroundPhotoDB() {
    return sharedStore(&SharedStores::backgrounds, "Backgrounds");
}

std::shared_ptr<PhotoPickerDB> PhotoPickerDB::theStickerPhotoDB() {
    return sharedStore(&SharedStores::stickers, "Stickers");
}

// Only lets go of the shared pointers: whoever still holds an old store keeps it alive. The next
// getter builds a new one, which reads its folder afresh.
void PhotoPickerDB::resetSharedStoresForTesting() {
    auto& stores = sharedStores();
    std::lock_guard lock(stores.lock);
    stores.images = stores.backgrounds = stores.stickers = nullptr;
}

// Numbering goes on from the highest number found in the folder, so pictures from earlier runs are
// counted in. Files with other extensions don't count.
PhotoPickerDB::PhotoPickerDB(std::string dirPrefix) : dirPrefix_(std::move(dirPrefix)) {
    for (const std::string& name : files()) {
        const std::string extension = extensionOf(name);
        if (extension != "jpg" && extension != "png" && extension != "mov" && extension != "gif") continue;
        const auto number = numberOfName(name);
        if (number > maxFileNumber_) {
            maxFileNumber_ = number;
            maxFile_ = name;
        }
    }
    alwaysUseCamera_ = platform::UserDefaults::standard().boolForKey(alwaysUseCameraKey);
}

// Creates the folder at every call, so one removed meanwhile comes back. create_directory makes
// the last level only and doesn't mind a folder that exists; a failure is ignored here and shows
// up when the folder is read or written.
fs::path PhotoPickerDB::directory() const {
    const fs::path folder = platform::Directories::applicationSupport() / dirPrefix_;
    std::error_code error;
    fs::create_directory(folder, error);
    return folder;
}

std::int64_t PhotoPickerDB::numberOfName(const std::string& name) { return platform::leadingFileNumber(name); }

// A name with '/' or ".." could lead out of the store's folder once joined to it. The test looks
// for the two dots anywhere, so "a..b.jpg" is refused as well.
bool PhotoPickerDB::isSafeName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name.find("..") == std::string::npos;
}

std::vector<std::string> PhotoPickerDB::files() const {
    auto names = folderEntries(directory());
    std::erase_if(names, beginsWithThumb);
    sortByNumber(names, 0);
    return names;
}

std::vector<std::string> PhotoPickerDB::thumbs() const {
    auto names = folderEntries(directory());
    std::erase_if(names, [](const std::string& name) { return !beginsWithThumb(name); });
    sortByNumber(names, thumbPrefix.size());
    return names;
}

// Reads and sorts the folder at every call, unlike textureForIndex(), which uses the kept list. A
// negative index is turned away before the cast, which would make it a huge number.
std::optional<std::string> PhotoPickerDB::fileAtIndex(std::int32_t index) const {
    const auto names = files();
    if (index < 0 || static_cast<std::size_t>(index) >= names.size()) return std::nullopt;
    return names[static_cast<std::size_t>(index)];
}

bool PhotoPickerDB::isMovieForFile(const std::string& name) { return extensionOf(name) == "mov"; }

// Only the last path component counts, so a full path and a bare name give the same result:
// "12.jpg" becomes "thumb12.jpg", with the picture's extension kept.
fs::path PhotoPickerDB::thumbnailPathForFile(const std::string& pathOrName) const {
    const fs::path last = fs::path(pathOrName).filename();
    return directory() / (std::string(thumbPrefix) + last.string());
}

fs::path PhotoPickerDB::thumbnailPathForURL(const fs::path& url) const { return thumbnailPathForFile(url.string()); }

std::optional<platform::Image> PhotoPickerDB::thumbnailForFile(const std::string& name) const {
    if (!isSafeName(name)) return std::nullopt;
    const fs::path thumbnail = thumbnailPathForFile(name);
    std::error_code error;
    // Without a thumbnail, or when its existence can't be determined, the picture itself is
    // decoded.
    const fs::path file = fs::exists(thumbnail, error) ? thumbnail : directory() / name;
    return platform::ImageCodec::decodeFile(file);
}

// Holds lock_ while the file is read and decoded, which works because thumbnailForFile() doesn't
// take the lock.
std::optional<platform::Image> PhotoPickerDB::lastImageThumbnail() const {
    std::lock_guard lock(lock_);
    if (maxFile_.empty()) return std::nullopt;
    return thumbnailForFile(maxFile_);
}

// Rebuilds the list only after a drop; the caller must hold lock_. listNames_ and textureCache_
// run in parallel, with entry i of one belonging to entry i of the other, and textureForFile()
// relies on that.
void PhotoPickerDB::getInfo() {
    if (listBuilt_) return;
    listNames_ = files();
    textureCache_.clear();
    const fs::path folder = directory();
    for (const std::string& name : listNames_)
        textureCache_.push_back(ThumbnailTexture::textureWithThumbnailFile(thumbnailPathForFile(name).string(),
                                                                           (folder / name).string()));
    // Set last: if building the list throws, the flag stays false and the next request starts
    // over.
    listBuilt_ = true;
    // Goes up once per rebuild, so a changed value tells a caller that indexes it kept may now
    // mean other pictures.
    ++sequenceNumber_;
}

// Textures already handed out live on through their shared pointers; only the list forgets them.
void PhotoPickerDB::dropTextureList() {
    std::lock_guard lock(lock_);
    listBuilt_ = false;
    listNames_.clear();
    textureCache_.clear();
}

std::int32_t PhotoPickerDB::count() {
    std::lock_guard lock(lock_);
    getInfo();
    return static_cast<std::int32_t>(textureCache_.size());
}

std::shared_ptr<ThumbnailTexture> PhotoPickerDB::textureForIndex(std::int32_t index) {
    std::lock_guard lock(lock_);
    getInfo();
    if (index < 0 || static_cast<std::size_t>(index) >= textureCache_.size()) return nullptr;
    return textureCache_[static_cast<std::size_t>(index)];
}

std::shared_ptr<ThumbnailTexture> PhotoPickerDB::textureForFile(const std::string& name) {
    if (!isSafeName(name)) return nullptr;
    std::lock_guard lock(lock_);
    getInfo();
    // The names the list was built from: callers ask at every draw, and the list is renewed by
    // every save and delete, so the folder need not be read again.
    const auto found = std::find(listNames_.begin(), listNames_.end(), name);
    if (found == listNames_.end()) return nullptr;
    // The position in the names is the position in the textures.
    return textureCache_[static_cast<std::size_t>(found - listNames_.begin())];
}

std::int32_t PhotoPickerDB::sequenceNumber() {
    std::lock_guard lock(lock_);
    return sequenceNumber_;
}

bool PhotoPickerDB::alwaysUseCamera() const {
    std::lock_guard lock(lock_);
    return alwaysUseCamera_;
}

void PhotoPickerDB::setAlwaysUseCamera(bool always) {
    {
        // The lock covers the member only and is released before the setting goes to UserDefaults,
        // so lock_ isn't held during a call into other code.
        std::lock_guard lock(lock_);
        alwaysUseCamera_ = always;
    }
    platform::UserDefaults::standard().setBool(alwaysUseCameraKey, always);
}

std::int64_t PhotoPickerDB::maxFileNumber() const {
    std::lock_guard lock(lock_);
    return maxFileNumber_;
}

// Builds the two functions the file numbering works with: one advances the highest number under
// lock_, the other lists the paths that must be free for a number. The first captures this, so the
// result must not outlive the store, and it must not be called with lock_ held.
platform::FileNumbering PhotoPickerDB::numbering(const std::string& extension) {
    return {[this]() -> std::optional<std::int64_t> {
                std::lock_guard lock(lock_);
                return platform::advanceFileNumber(maxFileNumber_);
            },
            [folder = directory(), extension](std::int64_t number) {
                // The wanted path comes first, and nextFileNameWithExtension() counts on that. For
                // "jpg" the list has 8 paths: the picture and its thumbnail name for each of the
                // four extensions. Checking them all keeps two pictures from sharing a number and
                // a new picture from meeting an old thumbnail.
                std::vector<fs::path> paths{folder / platform::numberedFileName(number, extension)};
                for (const char* other : pictureExtensions) {
                    const std::string name = platform::numberedFileName(number, other);
                    if (other != extension) paths.push_back(folder / name);
                    paths.push_back(folder / (std::string(thumbPrefix) + name));
                }
                return paths;
            }};
}

// Chooses a name but creates no file. The result is empty when no number could be had.
std::optional<fs::path> PhotoPickerDB::nextFileNameWithExtension(const std::string& extension) {
    const platform::FileNumbering names = numbering(extension);
    const auto number = platform::takeFreeFileNumber(names);
    if (!number) return std::nullopt;
    return names.pathsOf(*number).front();
}

// Uses the highest number as it stands and takes no new one. To match a picture, it must be called
// after that picture's name was taken and before the next number is.
fs::path PhotoPickerDB::nextThumbNameWithExtension(const std::string& extension) const {
    std::lock_guard lock(lock_);
    return directory() / (std::string(thumbPrefix) + platform::numberedFileName(maxFileNumber_, extension));
}

std::optional<fs::path> PhotoPickerDB::nextFileName() { return nextFileNameWithExtension("jpg"); }

fs::path PhotoPickerDB::nextThumbName() const { return nextThumbNameWithExtension("png"); }

std::optional<fs::path> PhotoPickerDB::nextMovieURL() { return nextFileNameWithExtension("mov"); }

// The result speaks for the picture alone: a thumbnail that can't be written or placed is left out
// and the save still succeeds. lock_ must not be held by the caller, since both the numbering and
// dropTextureList() take it.
bool PhotoPickerDB::store(const std::vector<std::uint8_t>& picture,
                          const std::optional<std::vector<std::uint8_t>>& thumbnail, const std::string& extension) {
    const fs::path folder = directory();
    // Stands when the hidden file can't be written; moveToFreeFileNumber() gets the address so
    // that it can give its own reason.
    std::string why = "cannot write the picture";
    std::optional<fs::path> placed;
    if (auto written = writeHidden(folder, picture)) {
        placed = platform::moveToFreeFileNumber(*written, numbering(extension), &why);
        std::error_code ignored;
        // A hidden file that found no number would stay in the folder unseen by the listings, so
        // it is removed here.
        if (!placed) fs::remove(*written, ignored);
    }
    if (placed && thumbnail) {
        // The thumbnail's name was free when the number was chosen; a file that took it since stays.
        const auto written = writeHidden(folder, *thumbnail);
        if (written && !platform::renameWithoutReplacing(*written, thumbnailPathForFile(placed->string()))) {
            std::error_code ignored;
            fs::remove(*written, ignored);
        }
    }
    // Dropped all the same, so that the next list follows the folder.
    dropTextureList();
    if (!placed) platform::CrashReporter::shared().debugLog("PhotoPickerDB: " + dirPrefix_ + ": " + why);
    return placed.has_value();
}

bool PhotoPickerDB::saveImage(const platform::Image& image, const platform::Image& thumb) {
    return saveImage(image, thumb, "jpg");
}

bool PhotoPickerDB::saveImage(const platform::Image& image, const platform::Image& thumb,
                              const std::string& extension) {
    // Encoding comes before store(), so a picture that can't be encoded takes no number and leaves
    // no file.
    const auto bytes = encode(image, extension);
    if (!bytes) {
        platform::CrashReporter::shared().debugLog("PhotoPickerDB: " + dirPrefix_ + ": cannot encode the picture");
        return false;
    }
    // If encoding the thumbnail fails, the empty optional passes through and the picture is saved
    // without one.
    return store(*bytes, encode(thumb, extension), extension);
}

// Stores the original bytes unchanged when their format is recognised, which spares them a second
// lossy encoding and keeps a GIF's animation. Without bytes, or with another format, the decoded
// image is saved as "jpg" instead.
bool PhotoPickerDB::saveImage(const platform::Image& image, const std::vector<std::uint8_t>* data,
                              const platform::Image& thumb) {
    if (!data) return saveImage(image, thumb);
    // Kept bytes go under the name of what they are, so that the folder's readers take them as such.
    const char* extension = nullptr;
    switch (platform::ImageCodec::detectFormat(*data)) {
    case platform::ImageFormat::Gif: extension = "gif"; break;
    case platform::ImageFormat::Png: extension = "png"; break;
    case platform::ImageFormat::Jpeg: extension = "jpg"; break;
    default: return saveImage(image, thumb);
    }
    // The thumbnail is PNG data but takes the picture's full name, so its extension doesn't tell
    // its format.
    return store(*data, platform::ImageCodec::encodePng(thumb), extension);
}

// Takes the name of either file and removes both: "12.jpg" and "thumb12.jpg" lead to the same
// pair. A file that is already gone is no error, and other failures aren't reported.
void PhotoPickerDB::deleteFile(const std::string& name) {
    if (!isSafeName(name)) return;
    const bool isThumb = beginsWithThumb(name);
    const std::string picture = isThumb ? name.substr(thumbPrefix.size()) : name;
    const std::string thumbnail = isThumb ? name : std::string(thumbPrefix) + name;
    const fs::path folder = directory();
    std::error_code error;
    fs::remove(folder / (isThumb ? thumbnail : picture), error);
    // For the bare name "thumb" the picture's name is empty, and folder / "" would mean the folder
    // itself, which remove() deletes when it is empty.
    if (!picture.empty()) fs::remove(folder / (isThumb ? picture : thumbnail), error);
    dropTextureList();
}

// Clears out everything in the folder, including hidden files and subfolders, but keeps the
// folder. The highest number isn't reset, so later pictures go on counting. One failure doesn't
// stop the rest; it only turns the result to false.
bool PhotoPickerDB::deleteAll() {
    const fs::path folder = directory();
    bool allRemoved = true;
    std::error_code error;
    // The paths are gathered first because removing entries while the iterator runs leaves it
    // unspecified which ones it still visits.
    std::vector<fs::path> entries;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        entries.push_back(it->path());
    for (const fs::path& entry : entries) {
        std::error_code removeError;
        if (fs::remove_all(entry, removeError) == static_cast<std::uintmax_t>(-1) || removeError) allRemoved = false;
    }
    dropTextureList();
    // error still holds the outcome of the listing, so a folder read only in part counts as a
    // failure even if every entry found was removed.
    return allRemoved && !error;
}
