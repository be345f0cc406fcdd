#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/media/Image.h"

class StickerClass;

// Saves a picture the user chose as a sticker into the "Stickers" store with its thumbnail and
// adds the user sticker kind made from it, which it answers; nullptr, with the reason in `error`,
// when the store could not take it. `fileBytes` are the picture's own file when there is one: a
// GIF is kept as it is (its frames), a PNG stored as PNG (its alpha), anything else as JPEG.
std::shared_ptr<StickerClass> addUserStickerPicture(const platform::Image& image,
                                                    const std::vector<std::uint8_t>* fileBytes,
                                                    std::string* error = nullptr);

// The same for a picture file, refused with a message when it cannot be read or decoded.
std::shared_ptr<StickerClass> addUserStickerPictureFile(const std::filesystem::path& file,
                                                        std::string* error = nullptr);
