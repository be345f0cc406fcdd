/*
 * Converts between an orientation value and its EXIF form: one function parses it out of a JPEG,
 * the other builds a block holding that single tag. Each works on a temporary libexif tree.
 */
#include "platform/media/ExifOrientation.h"

#include <cstdlib>

#include <libexif/exif-data.h>

namespace platform {

ImageOrientation readExifOrientation(std::span<const std::uint8_t> jpegBytes)
{
    ExifData* exif = exif_data_new_from_data(jpegBytes.data(), static_cast<unsigned int>(jpegBytes.size()));
    if (exif == nullptr)
        return ImageOrientation::Up;
    int value = 1;
    ExifEntry* entry = exif_content_get_entry(exif->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
    // The file decides the tag's type and size, so both are checked before two bytes are read; a
    // mismatch leaves the value at 1, Up.
    if (entry != nullptr && entry->format == EXIF_FORMAT_SHORT && entry->components >= 1 && entry->size >= 2)
        value = exif_get_short(entry->data, exif_data_get_byte_order(exif));
    exif_data_unref(exif);
    if (value < 1 || value > 8)
        return ImageOrientation::Up;
    return static_cast<ImageOrientation>(value);
}

std::vector<std::uint8_t> makeExifOrientationBlock(ImageOrientation orientation)
{
    ExifData* exif = exif_data_new();
    if (exif == nullptr)
        return {};
    exif_data_set_byte_order(exif, EXIF_BYTE_ORDER_INTEL);
    ExifEntry* entry = exif_entry_new();
    // The entry must join its directory first: initializing it finds the byte order through its
    // parent, and allocates the data written next.
    exif_content_add_entry(exif->ifd[EXIF_IFD_0], entry);
    exif_entry_initialize(entry, EXIF_TAG_ORIENTATION);
    exif_set_short(entry->data, EXIF_BYTE_ORDER_INTEL, static_cast<ExifShort>(orientation));
    exif_entry_unref(entry);

    unsigned char* buffer = nullptr;
    unsigned int length = 0;
    exif_data_save_data(exif, &buffer, &length);
    std::vector<std::uint8_t> block(buffer, buffer + length);
    std::free(buffer);
    exif_data_unref(exif);
    return block;
}

} // namespace platform
