#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/media/Image.h"
#include "platform/media/PhotoAsset.h"

namespace platform {

class SerialQueue;
class ThumbnailCache;

// An album of the library: "All", or one folder that holds pictures or movies.
struct PhotoCollection {
    std::string localizedTitle;
    // Every item, in the order the folders were read; `fetchAssets` sorts and filters.
    std::vector<std::shared_ptr<const PhotoAsset>> assets;
};

enum class PhotoAuthorizationStatus { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };

// The user's pictures and movies, read from their folders (XDG Pictures and Videos, the roots),
// in place of a phone's photo library. Albums are "All", then every folder that holds items, titled
// by the folder's name; the application's copies are the "Vantor" album. Pictures are JPEG, PNG and
// GIF files known by their bytes; movies are files the movie reader opens with a picture track.
//
// The folders are the user's and may be large or odd: hidden entries and links are skipped, a scan
// goes at most 6 folders deep and stops at 20 000 files.
//
// Scans and requests are worked off on the library's own queue and answered on the main thread, in
// the order they were asked for.
class PhotoLibrary {
public:
    struct Root {
        std::string name; // the first part of every identifier under it
        std::filesystem::path folder;
    };
    static constexpr int kMaxDepth = 6;
    static constexpr std::size_t kMaxFiles = 20'000;

    // The library of the user's folders.
    static std::shared_ptr<PhotoLibrary> shared();
    explicit PhotoLibrary(std::vector<Root> roots, std::shared_ptr<ThumbnailCache> thumbnails = nullptr);
    ~PhotoLibrary();
    PhotoLibrary(const PhotoLibrary&) = delete;
    PhotoLibrary& operator=(const PhotoLibrary&) = delete;

    // Denied when roots exist and none of them can be listed.
    PhotoAuthorizationStatus authorizationStatus() const;

    // The albums as the folders are now (scanned on first use and after `reload`), read on the
    // calling thread: for tools and queues of their own, never the main thread.
    std::vector<PhotoCollection> albums();
    // The next look at the albums reads the folders again.
    void reload();
    // The albums, each holding its items of `mediaType` newest first (`fetchAssets`), answered on
    // the main thread; a scan, when one is due, runs on the library's queue. A request made while a
    // scan is under way waits for that scan rather than starting another.
    using AlbumsHandler = std::function<void(std::vector<PhotoCollection> albums)>;
    void requestAlbums(PhotoMediaType mediaType, AlbumsHandler handler);
    // `collection`'s items of `mediaType` (Unknown: all), newest first: creation date, then
    // modification date, then favourite, each descending.
    static std::vector<std::shared_ptr<const PhotoAsset>> fetchAssets(const PhotoCollection& collection,
                                                                      PhotoMediaType mediaType);

    // The file an identifier names, only when it lies inside a root (no "..", no link out of it).
    std::optional<std::filesystem::path> pathForIdentifier(const std::string& localIdentifier) const;
    // The item an identifier names, read afresh; nullptr outside the roots or for other files.
    std::shared_ptr<const PhotoAsset> assetForIdentifier(const std::string& localIdentifier) const;

    ThumbnailCache& thumbnails() { return *thumbnails_; }

    // --- requests (answered on the main thread)

    // The file's bytes and its type identifier; no bytes when it cannot be read.
    using DataHandler = std::function<void(std::optional<std::vector<std::uint8_t>> data, std::string typeIdentifier)>;
    void requestImageData(std::shared_ptr<const PhotoAsset> asset, DataHandler handler);
    // The picture fitted into `side` x `side` (0: full size). A valid cached thumbnail comes first,
    // marked degraded, then the decoded picture; nullptr when it cannot be decoded.
    using ImageHandler = std::function<void(std::shared_ptr<Image> image, bool degraded)>;
    void requestImage(std::shared_ptr<const PhotoAsset> asset, int side, ImageHandler handler);
    // The thumbnail (cached or made), as the grids show it; nullptr for a file that failed.
    void requestThumbnail(std::shared_ptr<const PhotoAsset> asset, ImageHandler handler);
    // A movie's file; nothing when it is no longer a readable movie.
    using MovieHandler = std::function<void(std::optional<std::filesystem::path> movie)>;
    void requestMovie(std::shared_ptr<const PhotoAsset> asset, MovieHandler handler);

    // Waits until every request made so far has been worked off (their answers are then posted to
    // the main loop).
    void waitForRequests();
    // Runs `work` on the library's queue after everything asked for so far (tests hold the queue
    // with it, to see the main thread go on meanwhile).
    void enqueue(std::function<void()> work);

private:
    struct AlbumsRequest {
        PhotoMediaType mediaType;
        AlbumsHandler handler;
    };

    std::vector<PhotoCollection> scan() const;
    void answerAlbumRequests();

    const std::vector<Root> roots_;
    std::shared_ptr<ThumbnailCache> thumbnails_;
    std::unique_ptr<SerialQueue> queue_;
    mutable std::mutex mutex_; // everything below
    std::vector<PhotoCollection> albums_;
    // `albums_` is up to date while it was read for the current generation; `reload` moves it on.
    std::uint64_t generation_ = 1, scannedGeneration_ = 0;
    std::vector<AlbumsRequest> albumRequests_;
    bool albumsQueued_ = false;
};

} // namespace platform
