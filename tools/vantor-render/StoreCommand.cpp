// `store add images|backgrounds|stickers FILE`: a picture into one of the stores of the user's own
// pictures, through the store's own save, with the thumbnail the effect screen makes for it.
#include <algorithm>
#include <iostream>

#include "Commands.h"
#include "PictureFile.h"
#include "platform/foundation/DeviceQueries.h"
#include "capture/writers/PictureSizing.h"
#include "library/PhotoPickerDB.h"
#include "platform/media/ImageCodec.h"
#include "platform/media/ImageDrawing.h"

namespace {

// The thumbnail's shorter side on a phone and on a tablet (points, at scale 1).
constexpr float phoneThumbnailSide = 160;
constexpr float tabletThumbnailSide = 292;
constexpr int emptyThumbnailSide = 10;

std::shared_ptr<PhotoPickerDB> storeOf(StoreKind kind) {
    switch (kind) {
    case StoreKind::Backgrounds: return PhotoPickerDB::theBackgroundPhotoDB();
    case StoreKind::Stickers: return PhotoPickerDB::theStickerPhotoDB();
    case StoreKind::Images: break;
    }
    return PhotoPickerDB::thePhotoDB();
}

platform::Image thumbnailOf(const platform::Image& picture) {
    const float side = platform::isPhone() ? phoneThumbnailSide : tabletThumbnailSide;
    const platform::Size size = thumbnailSizeForImageSize(
        {float(picture.uprightWidth()), float(picture.uprightHeight())}, {side, side});
    int width = int(size.width), height = int(size.height);
    if (width <= 0) width = height = emptyThumbnailSide;
    platform::Image thumbnail = platform::Image::blank(width, height);
    thumbnail.pixels = platform::drawImage(picture, width, height, platform::BitmapLayout::Rgba8Premultiplied);
    // Back to straight alpha, as pictures are kept.
    for (std::size_t i = 0; i + 3 < thumbnail.pixels.size(); i += 4) {
        const int alpha = thumbnail.pixels[i + 3];
        if (alpha == 0 || alpha == 255) continue;
        for (int c = 0; c < 3; ++c)
            thumbnail.pixels[i + std::size_t(c)] =
                std::uint8_t(std::min(255, thumbnail.pixels[i + std::size_t(c)] * 255 / alpha));
    }
    return thumbnail;
}

} // namespace

int storeCommand(const StoreOptions& options) {
    std::string problem;
    const auto picture = readPictureFile(options.file.string(), problem);
    if (!picture) return fail(problem);
    auto store = storeOf(options.kind);
    const auto before = store->files();
    const platform::Image thumbnail = thumbnailOf(*picture);
    bool saved = false;
    const auto bytes = platform::ImageCodec::readFile(options.file);
    switch (bytes ? platform::ImageCodec::detectFormat(*bytes) : platform::ImageFormat::Unknown) {
    // An animated picture keeps its file, frames and all.
    case platform::ImageFormat::Gif: saved = store->saveImage(*picture, &*bytes, thumbnail); break;
    // A transparent one keeps its transparency.
    case platform::ImageFormat::Png: saved = store->saveImage(*picture, thumbnail, "png"); break;
    default: saved = store->saveImage(*picture, thumbnail); break;
    }
    const auto after = store->files();
    if (!saved || after.size() <= before.size())
        return fail("the picture could not be saved into the " + store->dirPrefix() + " store");
    std::cout << (store->directory() / after.back()).string() << "\n";
    return exitOk;
}
