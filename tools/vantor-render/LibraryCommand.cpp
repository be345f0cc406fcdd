// `library list [--media N]` and `library thumbnail ID OUT.png`: the user's folders as the photo
// library and its pickers see them, under VANTOR_HOME when it is set.
#include <chrono>
#include <ctime>
#include <iostream>

#include "Commands.h"
#include "OutputPicture.h"
#include "platform/media/PhotoLibrary.h"
#include "platform/media/ThumbnailCache.h"

namespace {

std::string localTime(platform::PhotoAsset::Time time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm parts{};
    localtime_r(&seconds, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

int listLibrary(platform::PhotoLibrary& library, int media) {
    if (library.authorizationStatus() == platform::PhotoAuthorizationStatus::Denied)
        return fail("the picture and video folders cannot be read");
    for (const auto& album : library.albums()) {
        const auto assets = platform::PhotoLibrary::fetchAssets(album, platform::PhotoMediaType(media));
        std::cout << album.localizedTitle << " (" << assets.size() << ")\n";
        for (const auto& asset : assets)
            std::cout << "  " << asset->localIdentifier << "\t" << int(asset->mediaType) << "\t"
                      << asset->typeIdentifier << "\t" << localTime(asset->creationDate) << "\n";
    }
    return exitOk;
}

int writeThumbnail(platform::PhotoLibrary& library, const LibraryOptions& options) {
    const auto asset = library.assetForIdentifier(options.identifier);
    if (!asset) return fail("no picture or movie " + options.identifier + " in the library", exitUsage);
    auto thumbnail = library.thumbnails().thumbnail(asset->path, asset->mediaType == platform::PhotoMediaType::Video);
    if (thumbnail.failed) return fail("cannot make a thumbnail of " + options.identifier + ": " + thumbnail.error);
    std::string problem;
    if (!writeOutputPicture(thumbnail.image, options.out, problem)) return fail(problem);
    std::cout << options.out.string() << "\t" << thumbnail.image.width << "x" << thumbnail.image.height << "\t"
              << (thumbnail.fromCache ? "cached" : "made") << "\n";
    return exitOk;
}

} // namespace

int libraryCommand(const LibraryOptions& options) {
    auto library = platform::PhotoLibrary::shared();
    switch (options.action) {
    case LibraryAction::List: return listLibrary(*library, options.media);
    case LibraryAction::Thumbnail: return writeThumbnail(*library, options);
    case LibraryAction::Pick: break;
    }
    return exitUsage;
}
