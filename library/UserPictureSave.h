#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/media/Image.h"

class PhotoPickerDB;

// Saves a picture the user chose into one of the user picture stores with its thumbnail and
// answers the name the store gave it; none, with the reason in `error`, when the store could not
// take it. `fileBytes` are the picture's own file when there is one: a GIF is kept as it is (its
// frames), a PNG stored as PNG (its alpha), anything else as JPEG. Messages begin with the store's
// folder name ("Backgrounds: ...").
std::optional<std::string> saveUserPicture(PhotoPickerDB& store, const platform::Image& image,
                                           const std::vector<std::uint8_t>* fileBytes, std::string* error);

// A picture file the user named, read and decoded, with its bytes for saveUserPicture.
struct UserPictureFile {
    platform::Image image;
    std::vector<std::uint8_t> bytes;
};

// None, with a message beginning with `storeName`, when it cannot be read or is no picture.
std::optional<UserPictureFile> readUserPictureFile(const std::filesystem::path& file, const std::string& storeName,
                                                   std::string* error);
