/*
 * Saves a user's picture into the shared background store and registers a background under the
 * file name the store gave it. A picture file is read and decoded first, then takes the same path.
 */
#include "library/UserBackgroundPicture.h"

#include "engine/layers/Background.h"
#include "library/PhotoPickerDB.h"
#include "library/UserPictureSave.h"

std::shared_ptr<Background> addUserBackgroundPicture(const platform::Image& image,
                                                     const std::vector<std::uint8_t>* fileBytes, std::string* error) {
    const auto file = saveUserPicture(*PhotoPickerDB::theBackgroundPhotoDB(), image, fileBytes, error);
    // Without a stored name nothing is registered, so no background refers to a picture that
    // failed to save.
    return file ? Background::addUserDefinedBackground(*file) : nullptr;
}

std::shared_ptr<Background> addUserBackgroundPictureFile(const std::filesystem::path& file, std::string* error) {
    const auto picture = readUserPictureFile(file, "Backgrounds", error);
    return picture ? addUserBackgroundPicture(picture->image, &picture->bytes, error) : nullptr;
}
