/*
 * Works out what a photo library entry is from the file itself: picture or movie, its type
 * identifier and its dates. probePhotoAsset reads a first block of bytes and tries them as a
 * picture; only when no format matches is the file opened as a movie. Dates start from the file's
 * modification time and are replaced when the content has a better one.
 */
#include "platform/media/PhotoAsset.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <vector>

#include "platform/media/ExifReader.h"
#include "platform/media/ImageCodec.h"
#include "platform/media/av/AssetReader.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

// EXIF sits in the first marker segment (at most 64 KB) after the start of a JPEG; reading this much
// is enough for it and for knowing any picture by its first bytes.
constexpr std::size_t kProbeBytes = 128 * 1024;

std::vector<std::uint8_t> firstBytes(const fs::path& path) {
    std::vector<std::uint8_t> bytes(kProbeBytes);
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    // A file shorter than the block puts the stream in a failed state, so the length is cut to
    // what was read; a file that cannot be opened gives an empty vector.
    bytes.resize(in ? bytes.size() : std::size_t(std::max<std::streamsize>(0, in.gcount())));
    return bytes;
}

PhotoAsset::Time fileTime(const fs::path& path) {
    std::error_code error;
    const auto written = fs::last_write_time(path, error);
    if (error) return {};
    // The file clock may count from another epoch and in other units than the system clock, so
    // both are converted.
    return std::chrono::time_point_cast<std::chrono::system_clock::duration>(fs::file_time_type::clock::to_sys(written));
}

std::string pictureType(ImageFormat format) {
    switch (format) {
    case ImageFormat::Jpeg: return "public.jpeg";
    case ImageFormat::Png: return "public.png";
    case ImageFormat::Gif: return "com.compuserve.gif";
    default: return {};
    }
}

std::string movieType(const fs::path& path) {
    std::string extension = path.extension().string();
    for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (extension == ".mov") return "com.apple.quicktime-movie";
    if (extension == ".mp4" || extension == ".m4v") return "public.mpeg-4";
    return "public.movie";
}

// Changes the asset only once a video track is found, so a refusal leaves it as it was.
bool probeMovie(PhotoAsset& asset) {
    std::string error;
    auto reader = AssetReader::open(asset.path.string(), error);
    if (!reader || reader->videoTrackCount() < 1) return false;
    asset.mediaType = PhotoMediaType::Video;
    asset.typeIdentifier = movieType(asset.path);
    if (auto created = reader->creationTime()) asset.creationDate = *created;
    return true;
}

} // namespace

std::optional<PhotoAsset::Time> parseExifDate(const std::string& text) {
    std::tm parts{};
    char end = 0;
    // The %c after the seconds catches trailing text, which would make the count 7; only exactly
    // six numbers pass.
    if (std::sscanf(text.c_str(), "%4d:%2d:%2d %2d:%2d:%2d%c", &parts.tm_year, &parts.tm_mon, &parts.tm_mday,
                    &parts.tm_hour, &parts.tm_min, &parts.tm_sec, &end) != 6)
        return std::nullopt;
    // Cameras write zeros when the clock was never set.
    if (parts.tm_year < 1900 || parts.tm_mon < 1 || parts.tm_mon > 12 || parts.tm_mday < 1) return std::nullopt;
    // tm counts years from 1900 and months from 0, so 2021:07:04 becomes 121, 6 and 4.
    parts.tm_year -= 1900;
    parts.tm_mon -= 1;
    // With -1, mktime works out daylight saving for that date itself. The text is taken as local
    // time.
    parts.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&parts);
    if (seconds == std::time_t(-1)) return std::nullopt;
    return std::chrono::system_clock::from_time_t(seconds);
}

std::optional<PhotoAsset> probePhotoAsset(const fs::path& path, std::string localIdentifier) {
    PhotoAsset asset;
    asset.localIdentifier = std::move(localIdentifier);
    asset.path = path;
    asset.modificationDate = fileTime(path);
    // Stands unless an EXIF date or the movie's creation time replaces it.
    asset.creationDate = asset.modificationDate;
    const std::vector<std::uint8_t> bytes = firstBytes(path);
    const ImageFormat format = ImageCodec::detectFormat(bytes);
    if (format != ImageFormat::Unknown) {
        asset.mediaType = PhotoMediaType::Image;
        asset.typeIdentifier = pictureType(format);
        if (format == ImageFormat::Jpeg) {
            const ImageProperties properties = readImageProperties(bytes);
            if (auto taken = properties.find(ImagePropertyKey::exifDateTimeOriginal); taken != properties.end())
                if (auto date = parseExifDate(taken->second)) asset.creationDate = *date;
        }
        return asset;
    }
    // With no bytes read there is nothing to recognise, so the movie reader is not tried.
    if (bytes.empty() || !probeMovie(asset)) return std::nullopt;
    return asset;
}

} // namespace platform
