/*
 * Encodes a picture as a JPEG with its properties in an EXIF marker, and writes the result to
 * disk. The properties become a libexif tree by way of the shared tag table, the tree is saved as
 * a block, and libjpeg places that block ahead of the picture data. The whole JPEG is built in
 * memory before a file is opened, so a failed compression leaves an existing file at the path
 * untouched. Failures come back as a false or empty result with an optional message, and the file
 * functions also hand on errno.
 */
#include "platform/media/ExifWriter.h"

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include <jpeglib.h>
#include <libexif/exif-data.h>

#include "platform/media/ExifTags.h"
#include "platform/media/Image.h"

namespace platform {

namespace {

// A whole number from text such as "1920" or "1920.0"; nothing for text that is no number.
bool parseWholeNumber(const std::string& text, double& value) {
    const char* end = text.data() + text.size();
    auto result = std::from_chars(text.data(), end, value);
    // from_chars also accepts "inf" and "nan", which must not reach the integer casts in addEntry.
    return result.ec == std::errc() && std::isfinite(value);
}

// Gives the entry its own copy of the bytes, so callers may pass local buffers. After a failed
// allocation the size is 0, which addEntry takes as no value.
void setData(ExifEntry* entry, ExifFormat format, unsigned long components, const void* bytes, unsigned size) {
    entry->format = format;
    entry->components = components;
    entry->size = size;
    // libexif frees entry data with its default allocator, which is free().
    entry->data = static_cast<unsigned char*>(std::malloc(size));
    if (entry->data) std::memcpy(entry->data, bytes, size);
    else entry->size = entry->components = 0;
}

// A value that does not fit its kind is dropped without a message: the entry then keeps size 0 and
// never joins the directory.
void addEntry(ExifData* exif, const ExifTagInfo& info, const std::string& value) {
    const ExifByteOrder order = exif_data_get_byte_order(exif);
    ExifEntry* entry = exif_entry_new();
    if (!entry) return;
    entry->tag = info.tag;
    double number = 0;
    switch (info.kind) {
    case ExifValueKind::Text:
        // The closing NUL is part of an EXIF text and of its count, so "abc" is stored as 4
        // components.
        setData(entry, EXIF_FORMAT_ASCII, value.size() + 1, value.c_str(), static_cast<unsigned>(value.size() + 1));
        break;
    case ExifValueKind::Comment: {
        std::string bytes(exifAsciiCommentPrefix, sizeof exifAsciiCommentPrefix);
        bytes += value;
        setData(entry, EXIF_FORMAT_UNDEFINED, bytes.size(), bytes.data(), static_cast<unsigned>(bytes.size()));
        break;
    }
    case ExifValueKind::Short: {
        // The range is tested on the double, since casting one that is out of range is undefined;
        // "65535" passes and "65536" is dropped.
        if (!parseWholeNumber(value, number) || number < 0 || number > 65535) break;
        unsigned char bytes[2];
        exif_set_short(bytes, order, static_cast<ExifShort>(number));
        setData(entry, EXIF_FORMAT_SHORT, 1, bytes, 2);
        break;
    }
    case ExifValueKind::Long: {
        if (!parseWholeNumber(value, number) || number < 0 || number > 4294967295.0) break;
        unsigned char bytes[4];
        exif_set_long(bytes, order, static_cast<ExifLong>(number));
        setData(entry, EXIF_FORMAT_LONG, 1, bytes, 4);
        break;
    }
    }
    if (entry->size > 0) exif_content_add_entry(exif->ifd[info.ifd], entry);
    // The directory holds its own reference to an added entry, so this gives up only the local
    // one; an entry that was not added is freed here.
    exif_entry_unref(entry);
}

// The libjpeg error manager with room for a jump target and a message. The base must stay the
// first member, because exitWithError casts the library's pointer to it back to the whole struct.
struct JpegErrors {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX] = {};
};

// Replaces libjpeg's default handler, which would end the process. It must not return, as the
// library cannot go on after an error.
[[noreturn]] void exitWithError(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    errors->base.format_message(info, errors->message);
    std::longjmp(errors->jump, 1);
}

void ignoreMessage(j_common_ptr, int) {}

// Kept free of C++ objects with destructors: the longjmp of an error leaves this frame.
// Into memory: one write of the finished file afterwards instead of a write per 4 KB of output.
bool compress(unsigned char** output, unsigned long* size, const Image& image, int quality,
              const std::vector<std::uint8_t>& exif, char* message) {
    jpeg_compress_struct info;
    JpegErrors errors;
    // The handlers and the jump target are set before the compressor is created, because creating
    // it can already raise an error.
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = exitWithError;
    errors.base.emit_message = ignoreMessage;
    if (setjmp(errors.jump)) {
        // The message is copied out because the error struct ends with this frame; the caller's
        // buffer must hold JMSG_LENGTH_MAX characters.
        std::memcpy(message, errors.message, sizeof errors.message);
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    // With a null output pointer the library allocates the buffer with malloc and enlarges it as
    // needed; the caller frees it.
    jpeg_mem_dest(&info, output, size);
    info.image_width = static_cast<JDIMENSION>(image.width);
    info.image_height = static_cast<JDIMENSION>(image.height);
    info.input_components = 4;
    info.in_color_space = JCS_EXT_RGBA;
    // The defaults depend on the input colour space, so that is set before them, and they reset
    // the quality, so that is set after them.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    // A marker is accepted only between the start of compression and the first row. APP0 + 1 is
    // APP1, the marker that carries EXIF.
    if (!exif.empty()) jpeg_write_marker(&info, JPEG_APP0 + 1, exif.data(), static_cast<unsigned>(exif.size()));
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4;
    JSAMPROW rows[16];
    // Rows go in batches of up to 16, and the library advances next_scanline: 1080 rows make 67
    // full batches and one of 8.
    while (info.next_scanline < info.image_height) {
        unsigned count = std::min<unsigned>(16, info.image_height - info.next_scanline);
        for (unsigned i = 0; i < count; ++i)
            rows[i] = const_cast<JSAMPROW>(image.pixels.data() + (info.next_scanline + i) * rowBytes);
        jpeg_write_scanlines(&info, rows, count);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

bool fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

// Only the regular file (or the link) written through is removed, never a device behind it.
void removeWrittenFile(const std::filesystem::path& path) {
    std::error_code ignored;
    const auto kind = std::filesystem::symlink_status(path, ignored).type();
    if (kind == std::filesystem::file_type::regular || kind == std::filesystem::file_type::symlink)
        std::filesystem::remove(path, ignored);
}

} // namespace

std::vector<std::uint8_t> makeExifBlock(const ImageProperties& properties) {
    ExifData* exif = exif_data_new();
    if (!exif) return {};
    exif_data_set_byte_order(exif, EXIF_BYTE_ORDER_INTEL);
    bool any = false;
    for (const ExifTagInfo& info : exifTagTable()) {
        auto found = properties.find(info.key);
        // The picture's own orientation stands for the TIFF one when that is not given.
        if (found == properties.end() && info.tag == EXIF_TAG_ORIENTATION)
            found = properties.find(ImagePropertyKey::orientation);
        if (found == properties.end()) continue;
        addEntry(exif, info, found->second);
        any = true;
    }
    std::vector<std::uint8_t> block;
    if (any) {
        // A block with properties also carries the EXIF version tag. As with other entries, it
        // must be in its directory before it is initialized.
        ExifEntry* version = exif_entry_new();
        exif_content_add_entry(exif->ifd[EXIF_IFD_EXIF], version);
        exif_entry_initialize(version, EXIF_TAG_EXIF_VERSION);
        exif_entry_unref(version);
        unsigned char* buffer = nullptr;
        unsigned int length = 0;
        exif_data_save_data(exif, &buffer, &length);
        // A marker holds at most 65533 bytes; a larger block is no valid EXIF.
        if (buffer && length <= 65533) block.assign(buffer, buffer + length);
        std::free(buffer);
    }
    exif_data_unref(exif);
    return block;
}

std::optional<std::vector<std::uint8_t>> encodeJpegWithProperties(const Image& image, const ImageProperties& properties,
                                                                   float quality, std::string* error) {
    // compress reads rows through bare pointers, so the pixels must cover the full size: a 2 x 2
    // picture needs 16 bytes.
    if (image.isEmpty() || image.pixels.size() < image.byteCount()) {
        fail(error, "ExifWriter: cannot write an empty picture");
        return std::nullopt;
    }
    // libjpeg counts quality from 1 to 100: 0.5 becomes 50, 0 becomes 1, and anything above 1
    // becomes 100.
    const int q = std::clamp(static_cast<int>(std::lround(quality * 100.0f)), 1, 100);
    char message[JMSG_LENGTH_MAX] = {};
    unsigned char* output = nullptr;
    unsigned long size = 0;
    const bool ok = compress(&output, &size, image, q, makeExifBlock(properties), message);
    std::optional<std::vector<std::uint8_t>> bytes;
    if (ok && output) bytes.emplace(output, output + size);
    std::free(output);
    if (!bytes) {
        message[sizeof message - 1] = 0;
        fail(error, std::string("ExifWriter: cannot compress the picture: ") + message);
    }
    return bytes;
}

bool writeJpegFile(const std::vector<std::uint8_t>& bytes, const std::filesystem::path& path, std::string* error) {
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        // Saved at once and put back last, since building the message may change errno.
        const int code = errno;
        fail(error, "ExifWriter: cannot create " + path.string() + ": " + std::strerror(code));
        errno = code;
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    int code = errno;
    // Output is buffered, so a full disk may show only when the close flushes it; success needs
    // both the write and the close.
    const bool closed = std::fclose(file) == 0;
    if (written && closed) return true;
    if (written) code = errno; // what the failed close said, kept past the clean-up
    removeWrittenFile(path);
    fail(error, "ExifWriter: cannot write " + path.string() + ": " + std::strerror(code));
    errno = code;
    return false;
}

bool writeJpegWithProperties(const Image& image, const ImageProperties& properties, float quality,
                             const std::filesystem::path& path, std::string* error) {
    // Cleared so that an old value is not taken for the cause when encoding fails before any file
    // is opened.
    errno = 0;
    const auto bytes = encodeJpegWithProperties(image, properties, quality, error);
    return bytes && writeJpegFile(*bytes, path, error);
}

} // namespace platform
