/*
 * Turns the folders under a list of roots into albums and serves pictures, thumbnails and movies
 * from them. A scan gathers probed files by folder, and its result is kept with the generation
 * number it was read for, so that a reload makes the next look scan again. The request methods put
 * their work on one serial queue and post the answer to the main thread, with an empty or null
 * value when there is nothing to give. The mutex guards the kept albums and the waiting album
 * requests; scanning itself runs outside it.
 */
#include "platform/media/PhotoLibrary.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "platform/foundation/Directories.h"
#include "platform/foundation/Localization.h"
#include "platform/media/ImageCodec.h"
#include "platform/media/ImageDrawing.h"
#include "platform/media/ThumbnailCache.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/SerialQueue.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

bool isHidden(const fs::path& name) { return name.string().starts_with('.'); }

// One walk over the roots; folders are keyed by their path inside the root, so that the same
// folder under Pictures and Videos ("Vantor") is one album. A root's own files are keyed by "/"
// and the root's name, which no path inside a root can be.
class Scan {
public:
    // Filled across all roots before albums are built. The map's key order is also the order of
    // the albums after "All".
    std::map<std::string, std::vector<std::shared_ptr<const PhotoAsset>>> folders;
    // Counts regular files of any kind across all roots, so the limit bounds the probing work, not
    // the number of items found.
    std::size_t files = 0;

    // `relative` is empty and `depth` 0 at a root. With a limit of 6, depths 0 to 5 are read: the
    // root and five levels below it.
    void walk(const PhotoLibrary::Root& root, const fs::path& folder, const fs::path& relative, int depth) {
        std::error_code error;
        // The error code overloads keep an unreadable folder from throwing: its loop ends, and the
        // walk goes on with the parent's next entry.
        for (fs::directory_iterator it(folder, error), end; !error && it != end && files < PhotoLibrary::kMaxFiles;
             it.increment(error)) {
            const fs::path name = it->path().filename();
            if (isHidden(name)) continue;
            // Asks about the entry itself, not a link's target. A link is then neither a folder
            // nor a regular file and falls through both tests, so a link to a parent folder cannot
            // make the walk circle.
            const fs::file_status status = it->symlink_status(error);
            if (error) break;
            if (fs::is_directory(status)) {
                if (depth + 1 < PhotoLibrary::kMaxDepth) walk(root, it->path(), relative / name, depth + 1);
                continue;
            }
            if (!fs::is_regular_file(status)) continue;
            ++files;
            // An empty `relative` adds nothing, so a root's own file becomes "Pictures/a.jpg" and
            // a deeper one "Pictures/Trip/a.jpg". pathForIdentifier takes this form apart again.
            const std::string identifier = (fs::path(root.name) / relative / name).generic_string();
            if (auto asset = probePhotoAsset(it->path(), identifier))
                folders[relative.empty() ? "/" + root.name : relative.generic_string()].push_back(std::make_shared<const PhotoAsset>(std::move(*asset)));
        }
    }
};

// "/Pictures" gives "Pictures" and "Trip/Day 1" gives "Day 1". Folders of the same name under
// different parents stay separate albums with equal titles.
std::string folderTitle(const std::string& key) {
    if (key.starts_with('/')) return key.substr(1);
    return fs::path(key).filename().string();
}

// Shrinks to fit but never enlarges. A 4000 x 3000 picture with `side` 1000 takes the smaller of
// 0.25 and 0.33 and comes out as 1000 x 750; a `side` of 0 keeps the scale at 1.
std::shared_ptr<Image> fittedImage(Image picture, int side) {
    const int width = picture.uprightWidth(), height = picture.uprightHeight();
    double scale = 1;
    if (side > 0) scale = std::min(1.0, std::min(double(side) / width, double(side) / height));
    // The pixels can be handed on by a move just when they are upright and match the coded size.
    // Otherwise the picture is redrawn, even at scale 1.
    const bool asDecoded = picture.orientation == ImageOrientation::Up && picture.width == picture.codedWidth &&
                           picture.height == picture.codedHeight;
    if (scale == 1 && asDecoded) return std::make_shared<Image>(std::move(picture));
    // The sizes are cut to whole pixels, so a very thin picture could reach 0: 4000 x 3 at 0.025
    // gives a height of 0.075, which is raised to 1.
    const int outWidth = std::max(1, int(width * scale)), outHeight = std::max(1, int(height * scale));
    return std::make_shared<Image>(drawnImage(picture, outWidth, outHeight));
}

} // namespace

std::shared_ptr<PhotoLibrary> PhotoLibrary::shared() {
    static std::mutex lock;
    static std::shared_ptr<PhotoLibrary> library;
    static fs::path madeFor;
    std::lock_guard guard(lock);
    // Tests move the home; the library follows the folders it was made for.
    const fs::path pictures = Directories::userPictures();
    // Replacing the library drops just this function's reference; callers that hold the earlier
    // one keep it alive.
    if (!library || madeFor != pictures) {
        library = std::make_shared<PhotoLibrary>(
            std::vector<Root>{{"Pictures", pictures}, {"Videos", Directories::userVideos()}});
        madeFor = pictures;
    }
    return library;
}

PhotoLibrary::PhotoLibrary(std::vector<Root> roots, std::shared_ptr<ThumbnailCache> thumbnails)
    : roots_(std::move(roots)),
      thumbnails_(thumbnails ? std::move(thumbnails) : std::make_shared<ThumbnailCache>()),
      queue_(std::make_unique<SerialQueue>("PhotoLibrary")) {}

// The queue's work uses the members declared after it: it is finished while they are still there.
PhotoLibrary::~PhotoLibrary() { queue_.reset(); }

// One root that can be listed is enough. Missing roots are passed over, and when none exists the
// answer is Authorized, so a user without these folders sees an empty library rather than a
// refusal.
PhotoAuthorizationStatus PhotoLibrary::authorizationStatus() const {
    bool anyExists = false;
    for (const Root& root : roots_) {
        std::error_code error;
        if (!fs::exists(root.folder, error)) continue;
        anyExists = true;
        fs::directory_iterator listing(root.folder, error);
        if (!error) return PhotoAuthorizationStatus::Authorized;
    }
    return anyExists ? PhotoAuthorizationStatus::Denied : PhotoAuthorizationStatus::Authorized;
}

// Touches no member that the mutex guards, which lets albums() call it unlocked.
std::vector<PhotoCollection> PhotoLibrary::scan() const {
    Scan walk;
    for (const Root& root : roots_) walk.walk(root, root.folder, {}, 0);
    // "All" is made first and stays at index 0 even when nothing was found. Its items are the same
    // shared objects the folder albums hold.
    std::vector<PhotoCollection> albums(1);
    albums[0].localizedTitle = localized("All");
    for (auto& [relative, assets] : walk.folders) {
        albums[0].assets.insert(albums[0].assets.end(), assets.begin(), assets.end());
        albums.push_back({folderTitle(relative), assets});
    }
    return albums;
}

std::vector<PhotoCollection> PhotoLibrary::albums() {
    std::uint64_t generation = 0;
    {
        std::lock_guard lock(mutex_);
        if (scannedGeneration_ == generation_) return albums_;
        // Remembered before the scan starts. If reload() moves the generation from 1 to 2
        // meanwhile, the result is stored as 1, and the next call sees 1 against 2 and scans
        // again.
        generation = generation_;
    }
    auto albums = scan();
    std::lock_guard lock(mutex_);
    // A later scan's albums are not replaced by this older one's.
    if (generation > scannedGeneration_) {
        albums_ = albums;
        scannedGeneration_ = generation;
    }
    return albums;
}

// Reads nothing itself; several calls in a row cost one scan at the next look.
void PhotoLibrary::reload() {
    std::lock_guard lock(mutex_);
    ++generation_;
}

void PhotoLibrary::requestAlbums(PhotoMediaType mediaType, AlbumsHandler handler) {
    std::lock_guard lock(mutex_);
    albumRequests_.push_back({mediaType, std::move(handler)});
    // One queued job answers the whole list, so a request that finds a job pending just joins it.
    if (albumsQueued_) return;
    albumsQueued_ = true;
    queue_->async([this] { answerAlbumRequests(); });
}

// On the queue: every request waiting by the end of the scan is answered from it, in the order asked.
void PhotoLibrary::answerAlbumRequests() {
    // Must come before the lock below: albums() takes the same mutex, which is not recursive.
    const auto albums = this->albums();
    std::vector<AlbumsRequest> requests;
    {
        std::lock_guard lock(mutex_);
        // Taking the list and clearing the flag under one lock leaves no gap. A new request is
        // either in this batch or finds the flag down and queues another job; otherwise it could
        // wait in the list with no job to answer it.
        requests.swap(albumRequests_);
        albumsQueued_ = false;
    }
    std::vector<std::pair<AlbumsHandler, std::vector<PhotoCollection>>> answers;
    for (auto& request : requests) {
        // A copy for each request, since media types may differ. Albums left without matching
        // items stay in the list, empty.
        auto sorted = albums;
        for (auto& album : sorted) album.assets = fetchAssets(album, request.mediaType);
        answers.emplace_back(std::move(request.handler), std::move(sorted));
    }
    dispatchAsyncMain([answers = std::move(answers)]() mutable {
        for (auto& [handler, albums] : answers) handler(std::move(albums));
    });
}

std::vector<std::shared_ptr<const PhotoAsset>> PhotoLibrary::fetchAssets(const PhotoCollection& collection,
                                                                         PhotoMediaType mediaType) {
    std::vector<std::shared_ptr<const PhotoAsset>> assets;
    for (const auto& asset : collection.assets)
        if (mediaType == PhotoMediaType::Unknown || asset->mediaType == mediaType) assets.push_back(asset);
    // The tuples are compared with "greater", so later dates come first, and at equal dates a
    // favourite precedes the rest. Full ties keep the order the folders were read in.
    std::stable_sort(assets.begin(), assets.end(), [](const auto& a, const auto& b) {
        return std::tie(a->creationDate, a->modificationDate, a->isFavorite) >
               std::tie(b->creationDate, b->modificationDate, b->isFavorite);
    });
    return assets;
}

// Checks the identifier part by part as text first, then compares real paths on disk. A missing
// file fails at the second stage, since canonical() needs it to exist.
std::optional<fs::path> PhotoLibrary::pathForIdentifier(const std::string& localIdentifier) const {
    const fs::path identifier(localIdentifier);
    if (identifier.empty() || identifier.is_absolute()) return std::nullopt;
    auto part = identifier.begin();
    const Root* root = nullptr;
    for (const Root& candidate : roots_)
        if (candidate.name == part->string()) root = &candidate;
    if (!root) return std::nullopt;
    fs::path relative;
    for (++part; part != identifier.end(); ++part) {
        // A trailing slash shows up as an empty last part and is refused. Hidden names are refused
        // as the scan skips them.
        if (part->empty() || *part == "." || *part == ".." || isHidden(*part)) return std::nullopt;
        relative /= *part;
    }
    if (relative.empty()) return std::nullopt;
    // A link inside the root may still point out of it: compare the real paths.
    std::error_code error;
    const fs::path base = fs::canonical(root->folder, error);
    if (error) return std::nullopt;
    const fs::path file = fs::canonical(root->folder / relative, error);
    if (error) return std::nullopt;
    // Compares whole path parts, not characters, so "/home/u/Pictures2/a.jpg" does not count as
    // inside "/home/u/Pictures". `rest` at the end would mean the root itself.
    const auto [end, rest] = std::mismatch(base.begin(), base.end(), file.begin(), file.end());
    if (end != base.end() || rest == file.end()) return std::nullopt;
    if (!fs::is_regular_file(file, error)) return std::nullopt;
    // The unresolved path, built from the root's folder as the scan's paths are.
    return root->folder / relative;
}

std::shared_ptr<const PhotoAsset> PhotoLibrary::assetForIdentifier(const std::string& localIdentifier) const {
    const auto path = pathForIdentifier(localIdentifier);
    if (!path) return nullptr;
    // Normalised so that "Pictures//a.jpg" yields the same identifier as the scan gives.
    auto asset = probePhotoAsset(*path, fs::path(localIdentifier).lexically_normal().generic_string());
    return asset ? std::make_shared<const PhotoAsset>(std::move(*asset)) : nullptr;
}

// The handler is called in every case: a movie gets its type without bytes, a null asset gets
// neither.
void PhotoLibrary::requestImageData(std::shared_ptr<const PhotoAsset> asset, DataHandler handler) {
    queue_->async([asset = std::move(asset), handler = std::move(handler)] {
        std::optional<std::vector<std::uint8_t>> data;
        if (asset && asset->mediaType == PhotoMediaType::Image) data = ImageCodec::readFile(asset->path);
        std::string type = asset ? asset->typeIdentifier : std::string();
        dispatchAsyncMain([handler, data = std::move(data), type = std::move(type)]() mutable {
            handler(std::move(data), std::move(type));
        });
    });
}

// The handler may run twice, first with a cached preview marked true, then with the final answer
// marked false. A null asset or a movie brings just the final call, with a null picture.
void PhotoLibrary::requestImage(std::shared_ptr<const PhotoAsset> asset, int side, ImageHandler handler) {
    queue_->async([this, asset = std::move(asset), side, handler = std::move(handler)] {
        std::shared_ptr<Image> result;
        if (asset && asset->mediaType == PhotoMediaType::Image) {
            if (auto preview = thumbnails_->cached(asset->path)) {
                auto degraded = std::make_shared<Image>(std::move(*preview));
                dispatchAsyncMain([handler, degraded] { handler(degraded, true); });
            }
            DecodeOptions options;
            // The decoder is told the wanted size, and fittedImage then brings whatever it returns
            // within `side`.
            options.fitSide = side;
            if (auto picture = ImageCodec::decodeFile(asset->path, options)) result = fittedImage(std::move(*picture), side);
        }
        dispatchAsyncMain([handler, result] { handler(result, false); });
    });
}

// Unlike requestImage, this serves movies too, and it answers once.
void PhotoLibrary::requestThumbnail(std::shared_ptr<const PhotoAsset> asset, ImageHandler handler) {
    queue_->async([this, asset = std::move(asset), handler = std::move(handler)] {
        std::shared_ptr<Image> result;
        if (asset) {
            auto made = thumbnails_->thumbnail(asset->path, asset->mediaType == PhotoMediaType::Video);
            if (!made.failed) result = std::make_shared<Image>(std::move(made.image));
        }
        dispatchAsyncMain([handler, result] { handler(result, false); });
    });
}

void PhotoLibrary::requestMovie(std::shared_ptr<const PhotoAsset> asset, MovieHandler handler) {
    queue_->async([asset = std::move(asset), handler = std::move(handler)] {
        std::optional<fs::path> movie;
        if (asset && asset->mediaType == PhotoMediaType::Video) {
            std::error_code error;
            // The file may have gone since the scan. This looks for a regular file at the path and
            // does not open it.
            if (fs::is_regular_file(asset->path, error)) movie = asset->path;
        }
        dispatchAsyncMain([handler, movie] { handler(movie); });
    });
}

void PhotoLibrary::waitForRequests() { queue_->drain(); }

void PhotoLibrary::enqueue(std::function<void()> work) { queue_->async(std::move(work)); }

} // namespace platform
