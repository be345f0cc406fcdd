#include "library/UserStickerPicture.h"

#include <algorithm>
#include <optional>

#include "engine/layers/StickerClass.h"
#include "library/PhotoPickerDB.h"
#include "library/StoreThumbnail.h"
#include "platform/media/ImageCodec.h"

namespace {

void say(std::string* error, const std::string& message) {
    if (error) *error = message;
}

bool saveInto(PhotoPickerDB& store, const platform::Image& image, const std::vector<std::uint8_t>* fileBytes) {
    const platform::Image thumbnail = makeThumbnailFromImage(image);
    const auto format = fileBytes ? platform::ImageCodec::detectFormat(*fileBytes) : platform::ImageFormat::Unknown;
    if (format == platform::ImageFormat::Gif) return store.saveImage(image, fileBytes, thumbnail);
    // The store keeps kept bytes under a "gif" name; a PNG keeps its own name (and its alpha).
    if (format == platform::ImageFormat::Png) return store.saveImage(image, thumbnail, "png");
    return store.saveImage(image, thumbnail);
}

// The file the save added: the one name the store did not hold before (the last, should another
// writer have added one meanwhile).
std::optional<std::string> addedFile(const std::vector<std::string>& before, const std::vector<std::string>& after) {
    for (auto it = after.rbegin(); it != after.rend(); ++it)
        if (std::find(before.begin(), before.end(), *it) == before.end()) return *it;
    return std::nullopt;
}

} // namespace

std::shared_ptr<StickerClass> addUserStickerPicture(const platform::Image& image,
                                                    const std::vector<std::uint8_t>* fileBytes, std::string* error) {
    if (image.isEmpty()) {
        say(error, "Stickers: the picture is empty");
        return nullptr;
    }
    auto store = PhotoPickerDB::theStickerPhotoDB();
    const auto before = store->files();
    if (!saveInto(*store, image, fileBytes)) {
        say(error, "Stickers: the store " + store->directory().string() + " cannot take the picture");
        return nullptr;
    }
    const auto file = addedFile(before, store->files());
    if (!file) {
        say(error, "Stickers: the saved picture is not in the store");
        return nullptr;
    }
    return StickerClass::addUserDefinedStickerClass(*file);
}

std::shared_ptr<StickerClass> addUserStickerPictureFile(const std::filesystem::path& file, std::string* error) {
    std::string why;
    const auto bytes = platform::ImageCodec::readFile(file, &why);
    if (!bytes) {
        say(error, why.empty() ? "Stickers: cannot read " + file.string() : why);
        return nullptr;
    }
    const auto image = platform::ImageCodec::decode(*bytes, {}, &why);
    if (!image) {
        say(error, "Stickers: " + file.string() + " is not a picture" + (why.empty() ? "" : " (" + why + ")"));
        return nullptr;
    }
    return addUserStickerPicture(*image, &*bytes, error);
}
