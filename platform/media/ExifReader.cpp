/*
 * Turns a JPEG's EXIF entries into text properties. The shared tag table drives the loop, so tags
 * outside it are ignored, and an entry whose value does not suit its row is left out while the
 * others are still read.
 */
#include "platform/media/ExifReader.h"

#include <charconv>
#include <cstring>

#include <libexif/exif-data.h>

#include "platform/media/ExifTags.h"

namespace platform {

namespace {

std::string number(unsigned long value) {
    char text[24];
    auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// False means that the entry gives no property. The data is raw bytes from the file, so each kind
// checks the size before reading.
bool readValue(const ExifEntry* entry, const ExifTagInfo& info, ExifByteOrder order, std::string& value) {
    if (!entry->data || entry->size == 0) return false;
    const char* bytes = reinterpret_cast<const char*>(entry->data);
    switch (info.kind) {
    case ExifValueKind::Text:
        if (entry->format != EXIF_FORMAT_ASCII) return false;
        // The closing NUL may be absent, so the entry's size bounds the search: the four bytes
        // "abc\0" give "abc", and so do the three bytes "abc".
        value.assign(bytes, strnlen(bytes, entry->size));
        return true;
    case ExifValueKind::Comment:
        if (entry->size < sizeof exifAsciiCommentPrefix) return false;
        value.assign(bytes + sizeof exifAsciiCommentPrefix, entry->size - sizeof exifAsciiCommentPrefix);
        while (!value.empty() && (value.back() == '\0' || value.back() == ' ')) value.pop_back();
        return true;
    // The entry's own format picks the width, not the table's kind, because EXIF allows pixel
    // dimensions in either form.
    case ExifValueKind::Short:
    case ExifValueKind::Long:
        if (entry->format == EXIF_FORMAT_SHORT && entry->size >= 2) {
            value = number(exif_get_short(entry->data, order));
            return true;
        }
        if (entry->format == EXIF_FORMAT_LONG && entry->size >= 4) {
            value = number(exif_get_long(entry->data, order));
            return true;
        }
        return false;
    }
    return false;
}

} // namespace

ImageProperties readImageProperties(std::span<const std::uint8_t> jpegBytes) {
    ImageProperties properties;
    ExifData* exif = exif_data_new_from_data(jpegBytes.data(), static_cast<unsigned>(jpegBytes.size()));
    if (!exif) return properties;
    const ExifByteOrder order = exif_data_get_byte_order(exif);
    for (const ExifTagInfo& info : exifTagTable()) {
        ExifEntry* entry = exif_content_get_entry(exif->ifd[info.ifd], info.tag);
        std::string value;
        if (entry && readValue(entry, info, order, value)) properties[info.key] = value;
    }
    // Runs after the loop, when the table's orientation row has been read.
    if (auto it = properties.find(ImagePropertyKey::tiffOrientation); it != properties.end())
        properties[ImagePropertyKey::orientation] = it->second;
    exif_data_unref(exif);
    return properties;
}

} // namespace platform
