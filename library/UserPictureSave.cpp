/*
 * Moves a user's picture from a file or from memory into a picture store. Reading yields both the
 * decoded image and the original bytes; saving uses the image for the thumbnail and the bytes to
 * choose the stored format. The store's save answers only success or failure, so the new name is
 * found by comparing its listings before and after.
 */
#include "library/UserPictureSave.h"

#include <algorithm>

#include "library/PhotoPickerDB.h"
#include "library/StoreThumbnail.h"
#include "platform/media/ImageCodec.h"

namespace {

// Callers may pass a null error when they do not want the reason.
void say(std::string* error, const std::string& message) {
    if (error) *error = message;
}

bool saveInto(PhotoPickerDB& store, const platform::Image& image, const std::vector<std::uint8_t>* fileBytes) {
    const platform::Image thumbnail = makeThumbnailFromImage(image);
    // Without file bytes the format stays Unknown, which leads to the JPEG save below.
    const auto format = fileBytes ? platform::ImageCodec::detectFormat(*fileBytes) : platform::ImageFormat::Unknown;
    // A GIF keeps its frames and a PNG its alpha: both are kept as they came.
    if (format == platform::ImageFormat::Gif || format == platform::ImageFormat::Png)
        return store.saveImage(image, fileBytes, thumbnail);
    // The bytes are not handed on here, so even a JPEG file is encoded anew from the decoded
    // image.
    return store.saveImage(image, thumbnail);
}

// The file the save added: the one name the store did not hold before (the last, should another
// writer have added one meanwhile).
std::optional<std::string> addedFile(const std::vector<std::string>& before, const std::vector<std::string>& after) {
    // The listing ascends by number, so searching from the back meets the highest new name first:
    // with 1 and 2 before and 1, 2, 3, 4 after, the answer is 4.
    for (auto it = after.rbegin(); it != after.rend(); ++it)
        if (std::find(before.begin(), before.end(), *it) == before.end()) return *it;
    return std::nullopt;
}

} // namespace

std::optional<std::string> saveUserPicture(PhotoPickerDB& store, const platform::Image& image,
                                           const std::vector<std::uint8_t>* fileBytes, std::string* error) {
    const std::string storeName = store.directory().filename().string();
    if (image.isEmpty()) {
        say(error, storeName + ": the picture is empty");
        return std::nullopt;
    }
    // Must be taken before the save, or the new name would already be in it and could not be told
    // apart.
    const auto before = store.files();
    if (!saveInto(store, image, fileBytes)) {
        say(error, storeName + ": the store " + store.directory().string() + " cannot take the picture");
        return std::nullopt;
    }
    auto file = addedFile(before, store.files());
    // Possible when the new file is gone again before the second listing.
    if (!file) say(error, storeName + ": the saved picture is not in the store");
    return file;
}

std::optional<UserPictureFile> readUserPictureFile(const std::filesystem::path& file, const std::string& storeName,
                                                   std::string* error) {
    std::string why;
    auto bytes = platform::ImageCodec::readFile(file, &why);
    if (!bytes) {
        say(error, why.empty() ? storeName + ": cannot read " + file.string() : why);
        return std::nullopt;
    }
    auto image = platform::ImageCodec::decode(*bytes, {}, &why);
    if (!image) {
        say(error, storeName + ": " + file.string() + " is not a picture" + (why.empty() ? "" : " (" + why + ")"));
        return std::nullopt;
    }
    // The bytes are moved out only now, after decoding has read them.
    return UserPictureFile{std::move(*image), std::move(*bytes)};
}
