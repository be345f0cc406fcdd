/*
 * Gives a file's thumbnail from disk when the stored one still matches, and otherwise makes and
 * stores it. The entry's name is a hash of the file's URI, and the PNG text inside must repeat
 * that URI and the file's present modification time before the entry counts. On a miss the failure
 * marker goes through the same check, and only then is the file decoded, scaled and stored, or a
 * marker written instead. Storing is best effort: a write that fails does not change the result
 * handed back. The object holds just the root path, so what lasts between calls lives in the
 * files.
 */
#include "platform/media/ThumbnailCache.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string_view>

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Directories.h"
#include "platform/media/ImageCodec.h"
#include "platform/media/ImageDrawing.h"
#include "platform/media/PngCodec.h"
#include "platform/media/av/MovieThumbnail.h"

extern "C" {
#include <libavutil/md5.h>
}

namespace fs = std::filesystem;

namespace platform {
namespace {

// Written by thumbnail() and compared by validEntry(), so both sides must keep using the same
// spelling.
constexpr const char* kUriKey = "Thumb::URI";
constexpr const char* kMTimeKey = "Thumb::MTime";
// A stored thumbnail is small; anything much larger is not one of them.
constexpr std::size_t kLargestThumbnailFile = 4 * 1024 * 1024;

// What GLib's g_filename_to_uri leaves unescaped in a path.
bool keptInPath(unsigned char c) {
    // std::isalnum depends on the locale; the 0x80 bound makes bytes of UTF-8 sequences come out
    // escaped under any locale.
    if (std::isalnum(c) && c < 0x80) return true;
    return std::string_view("!$&'()*+,-./:=@_~").find(char(c)) != std::string_view::npos;
}

// Whole seconds as decimal text, since validity is decided by comparing strings. stat follows
// symbolic links, so a link yields its target's time.
std::optional<std::string> modificationSeconds(const fs::path& file) {
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) return std::nullopt;
    return std::to_string(static_cast<long long>(status.st_mtime));
}

// The first entry of that name wins. A missing key gives nullopt, which equals no string, so an
// entry without it is not valid.
std::optional<std::string> textEntry(const PngText& text, std::string_view key) {
    for (const auto& [name, value] : text)
        if (name == key) return value;
    return std::nullopt;
}

void ensurePrivateFolder(const fs::path& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, error);
}

// The rename swaps the finished file in as one step, so a reader sees the old entry or the whole
// new one. The mode is changed before that, while the file still has its temporary name. If the
// rename fails, the temporary file is removed.
bool storePrivately(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    ensurePrivateFolder(path.parent_path());
    const std::string_view contents(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    auto temporary = writeHiddenTemporaryFile(path, contents);
    if (!temporary) return false;
    std::error_code error;
    fs::permissions(*temporary, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, error);
    fs::rename(*temporary, path, error);
    if (!error) return true;
    fs::remove(*temporary, error);
    return false;
}

// Upright and at most kLargeSide on its longer side; never enlarged.
Image fitted(const Image& picture) {
    const int width = picture.uprightWidth(), height = picture.uprightHeight();
    // 4000 x 3000 gives a scale of 0.064 and so 256 x 192; 100 x 50 keeps scale 1.
    const double scale = std::min(1.0, double(ThumbnailCache::kLargeSide) / double(std::max(width, height)));
    // A very thin picture would round to nothing: 4000 x 3 gives 0.192, which becomes 0, so one
    // pixel is the least.
    const int outWidth = std::max(1, int(std::lround(width * scale)));
    const int outHeight = std::max(1, int(std::lround(height * scale)));
    return drawnImage(picture, outWidth, outHeight);
}

std::optional<Image> madeThumbnail(const fs::path& file, bool isMovie, std::string& error) {
    if (isMovie) {
        auto frame = movieThumbnail(file, ThumbnailCache::kLargeSide, error);
        if (!frame) return std::nullopt;
        return *frame;
    }
    DecodeOptions options;
    options.fitSide = ThumbnailCache::kLargeSide;
    auto picture = ImageCodec::decodeFile(file, options, &error);
    if (!picture) return std::nullopt;
    return fitted(*picture);
}

} // namespace

ThumbnailCache::ThumbnailCache(fs::path root) : root_(root.empty() ? Directories::sharedThumbnails() : std::move(root)) {}

std::string ThumbnailCache::fileURI(const fs::path& absolutePath) {
    static const char hex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    // Normalizing makes "/a/./b.png" and "/a/b.png" share one entry. The unsigned type keeps c >>
    // 4 within 0..15 as an index into hex.
    for (const unsigned char c : absolutePath.lexically_normal().string()) {
        if (keptInPath(c)) {
            uri += char(c);
            continue;
        }
        // A space (0x20) becomes "%20"; a percent sign is itself escaped, as "%25".
        uri += '%';
        uri += hex[c >> 4];
        uri += hex[c & 15];
    }
    return uri;
}

std::string ThumbnailCache::md5Hex(const std::string& text) {
    std::uint8_t digest[16];
    av_md5_sum(digest, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    // 32 digits and the final null. Each snprintf writes two digits and a null that the next one
    // overwrites.
    char out[33];
    for (int i = 0; i < 16; ++i) std::snprintf(out + 2 * i, 3, "%02x", digest[i]);
    return std::string(out, 32);
}

fs::path ThumbnailCache::thumbnailPath(const fs::path& file) const {
    return root_ / "large" / (md5Hex(fileURI(fs::absolute(file))) + ".png");
}

// The version is part of the folder, so a marker left by one version does not stop another from
// trying the file.
fs::path ThumbnailCache::failurePath(const fs::path& file) const {
    return root_ / "fail" / ("vantor-" VANTOR_VERSION) / (md5Hex(fileURI(fs::absolute(file))) + ".png");
}

namespace {

// The stored PNG's bytes when its URI and time are those of `file` now.
std::optional<std::vector<std::uint8_t>> validEntry(const fs::path& entry, const fs::path& file) {
    const auto mtime = modificationSeconds(file);
    if (!mtime) return std::nullopt;
    const auto contents = readWholeFile(entry, kLargestThumbnailFile);
    if (!contents) return std::nullopt;
    std::vector<std::uint8_t> bytes(contents->begin(), contents->end());
    std::string error;
    const auto text = readPngText(bytes, error);
    if (!text) return std::nullopt;
    // The name is only a hash, so the URI inside confirms that the entry belongs to this file.
    if (textEntry(*text, kUriKey) != ThumbnailCache::fileURI(fs::absolute(file))) return std::nullopt;
    if (textEntry(*text, kMTimeKey) != *mtime) return std::nullopt;
    return bytes;
}

} // namespace

std::optional<Image> ThumbnailCache::cached(const fs::path& file) const {
    const auto bytes = validEntry(thumbnailPath(file), file);
    if (!bytes) return std::nullopt;
    DecodeOptions options;
    // 256 * 256 * 4 = 262144 pixels, four times the largest thumbnail stored here.
    options.pixelLimit = std::size_t(kLargeSide) * kLargeSide * 4;
    return ImageCodec::decode(*bytes, options);
}

ThumbnailCache::Thumbnail ThumbnailCache::thumbnail(const fs::path& file, bool isMovie) {
    Thumbnail result;
    if (auto image = cached(file)) {
        result.image = std::move(*image);
        result.fromCache = true;
        return result;
    }
    // Read before decoding: if the file changes meanwhile, the entry carries the older time and is
    // rejected once the seconds differ.
    const auto mtime = modificationSeconds(file);
    if (!mtime) {
        result.failed = true;
        result.error = "ThumbnailCache: cannot read " + file.string();
        return result;
    }
    const PngText text{{kUriKey, fileURI(fs::absolute(file))}, {kMTimeKey, *mtime}, {"Software", "Vantor " VANTOR_VERSION}};
    if (validEntry(failurePath(file), file)) {
        result.failed = true;
        result.fromCache = true;
        result.error = "ThumbnailCache: " + file.filename().string() + " failed before and has not changed";
        return result;
    }
    auto made = madeThumbnail(file, isMovie, result.error);
    // Kept apart from result.error, so that trouble while encoding does not replace the reason the
    // file failed.
    std::string error;
    if (!made) {
        result.failed = true;
        // The marker is the empty picture the shared cache's rules ask for, with the same text.
        if (auto marker = encodePng(Image::blank(1, 1), error, text)) storePrivately(failurePath(file), *marker);
        return result;
    }
    if (auto png = encodePng(*made, error, text)) storePrivately(thumbnailPath(file), *png);
    result.image = std::move(*made);
    return result;
}

} // namespace platform
