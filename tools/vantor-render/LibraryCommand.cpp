// `library list [--media N]`, `library thumbnail ID OUT.png` and `library pick ID [--crop X,Y,W,H]
// [--effect NAME] --out OUT.png`: the user's folders as the photo library and its pickers see them,
// under VANTOR_HOME when it is set.
#include <chrono>
#include <ctime>
#include <iostream>

#include "Commands.h"
#include "OutputPicture.h"
#include "platform/media/ImageCodec.h"
#include "platform/media/PhotoLibrary.h"
#include "platform/media/ThumbnailCache.h"
#include "platform/media/av/MovieThumbnail.h"
#include "platform/ui/CropViewController.h"

#include <unistd.h>

namespace {

// The time is cut to whole seconds and shown in the time zone of the process. localtime_r fills
// the caller's own struct, so no static buffer is shared. A date with a four-digit year takes 19
// characters and its terminator, well within the 32.
std::string localTime(platform::PhotoAsset::Time time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm parts{};
    localtime_r(&seconds, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

// Only a Denied status stops the listing; with another status the albums are walked as they come.
// `media` is converted to PhotoMediaType with no range check here, so the caller must pass a
// number that type knows. An album without matching assets still prints its heading, with (0).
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
    // The second argument tells the thumbnail maker whether the path is a movie. `failed` has to
    // be tested before the image is used, and the reason then stands in `error`.
    auto thumbnail = library.thumbnails().thumbnail(asset->path, asset->mediaType == platform::PhotoMediaType::Video);
    if (thumbnail.failed) return fail("cannot make a thumbnail of " + options.identifier + ": " + thumbnail.error);
    std::string problem;
    if (!writeOutputPicture(thumbnail.image, options.out, problem)) return fail(problem);
    std::cout << options.out.string() << "\t" << thumbnail.image.width << "x" << thumbnail.image.height << "\t"
              << (thumbnail.fromCache ? "cached" : "made") << "\n";
    return exitOk;
}

// What the source chooser makes of an item: the picture the source shows and what the main screen
// then says of itself.
struct Picked {
    // The defaults describe a still picture, so the photo and GIF paths fill in only `picture`.
    // The movie path replaces all four fields at once, in this order, so reordering them would
    // break that assignment.
    platform::Image picture;
    const char* sourceClass = "ImageSource";
    int sound = 0;
    const char* mode = "photo";
};

// Movies, GIFs and photos part ways here, and only photos reach the crop editor. Nothing is
// returned when decoding fails, with the reason left in `problem` by the decoder.
std::optional<Picked> pickedItem(const platform::PhotoAsset& asset, const LibraryOptions& options, std::string& problem) {
    Picked picked;
    if (asset.mediaType == platform::PhotoMediaType::Video) {
        // The movie's first picture stands for the movie.
        auto frame = platform::movieThumbnail(asset.path, 4096, problem);
        if (!frame) return std::nullopt;
        picked = {*frame, "VideoSource", 3, "video"};
        return picked;
    }
    auto picture = platform::ImageCodec::decodeFile(asset.path, {}, &problem);
    if (!picture) return std::nullopt;
    if (asset.isGif()) {
        picked.picture = std::move(*picture);
        return picked;
    }
    // A photo goes through the crop editor even without --crop: the result is then whatever the
    // editor's initial frame cuts out. With a crop given, the rectangle must be set before
    // croppedImage is called.
    platform::CropViewController editor(*picture);
    if (options.crop) {
        const auto& [x, y, w, h] = *options.crop;
        editor.cropFrame().setRect(platform::Rect::make(x, y, w, h));
    }
    picked.picture = editor.croppedImage();
    return picked;
}

int pickItem(platform::PhotoLibrary& library, const LibraryOptions& options) {
    const auto asset = library.assetForIdentifier(options.identifier);
    if (!asset) return fail("no picture or movie " + options.identifier + " in the library", exitUsage);
    // Refused before anything is decoded, because pickedItem returns for GIFs and movies without
    // looking at the crop, and the option would otherwise be dropped silently.
    if (options.crop && (asset->isGif() || asset->mediaType == platform::PhotoMediaType::Video))
        return fail("--crop is for photos: a GIF or a movie is taken whole", exitUsage);
    std::string problem;
    const auto picked = pickedItem(*asset, options, problem);
    if (!picked) return fail("cannot read " + options.identifier + ": " + problem);
    // The picked picture travels to the renderer through a temporary file. The process number in
    // its name keeps two runs at the same time apart, and the .png ending is what makes
    // writeOutputPicture choose PNG.
    const std::filesystem::path shown =
        std::filesystem::temp_directory_path() / ("vantor-pick-" + std::to_string(::getpid()) + ".png");
    if (!writeOutputPicture(picked->picture, shown, problem)) return fail(problem);
    RenderOptions render;
    render.effect = options.effect;
    render.in = {shown};
    render.out = options.out;
    // The status is kept rather than returned at once, so that the temporary file is removed
    // whether rendering succeeded or not.
    const int status = renderCommand(render);
    std::filesystem::remove(shown);
    if (status != exitOk) return status;
    std::cout << "source class " << picked->sourceClass << "\nsound " << picked->sound << "\nfilter 0\naspect 1\nmode "
              << picked->mode << "\n";
    return exitOk;
}

} // namespace

int libraryCommand(const LibraryOptions& options) {
    // The library is held in this local for the whole call, since the three actions receive only a
    // reference to it.
    auto library = platform::PhotoLibrary::shared();
    switch (options.action) {
    case LibraryAction::List: return listLibrary(*library, options.media);
    case LibraryAction::Thumbnail: return writeThumbnail(*library, options);
    case LibraryAction::Pick: return pickItem(*library, options);
    }
    // Reached only when `action` holds a value that is none of the enumerators above.
    return exitUsage;
}
