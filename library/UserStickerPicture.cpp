/*
 * Saves a user's picture into the shared sticker store and registers a sticker kind under the file
 * name the store gave it. A picture file is read and decoded first, then takes the same path.
 */
#include "library/UserStickerPicture.h"

#include "engine/layers/StickerClass.h"
#include "library/PhotoPickerDB.h"
#include "library/UserPictureSave.h"

std::shared_ptr<StickerClass> addUserStickerPicture(const platform::Image& image,
                                                    const std::vector<std::uint8_t>* fileBytes, std::string* error) {
    const auto file = saveUserPicture(*PhotoPickerDB::theStickerPhotoDB(), image, fileBytes, error);
    // The kind is made only once the store has named the file; a failed save adds none.
    return file ? StickerClass::addUserDefinedStickerClass(*file) : nullptr;
}

std::shared_ptr<StickerClass> addUserStickerPictureFile(const std::filesystem::path& file, std::string* error) {
    const auto picture = readUserPictureFile(file, "Stickers", error);
    return picture ? addUserStickerPicture(picture->image, &picture->bytes, error) : nullptr;
}
